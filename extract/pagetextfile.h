#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qqf {

// A saved page text: UTF-8 with or without a byte-order mark, or UTF-16 with
// one. The text comes back exactly as decoded; nothing when it does not decode.
std::optional<QString> DecodePageText(QByteArrayView bytes);

} // namespace qqf
