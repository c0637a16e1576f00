#pragma once

#include "extract/extractioncommand.h"
#include "extract/groupfriends.h"

#include <QString>

#include <optional>

namespace qqf {

// Step two for a page text already in hand, with a host that has no window:
// the first extraction of a run (no heading or group name from before), the
// file going into `folder` in `format`. Messages are not shown; the result
// holds the last. The page text is handed over: no copy of it stays behind
// while the list is cut from it.
ExtractionResult RunHeadlessExtraction(QString pageText, const QString &folder,
                                       SaveFormat format = SaveFormat::Xls);

// A page text's group as step two would save it, not yet written: its
// friends and the name they go under; or, as `result`, why there are none
// (the outcome and the message step two would give). For several groups in
// one file.
struct HeadlessGroup
{
    std::optional<GroupFriends> group;
    QString name;
    ExtractionResult result;
};
HeadlessGroup ReadHeadlessGroup(QString pageText);

} // namespace qqf
