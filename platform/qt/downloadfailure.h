#pragma once

#include <QString>
#include <QWebEngineDownloadRequest>

namespace qqf {

// Why a download stopped, in the program's words: what Qt WebEngine reports
// (interruptReason()) without its English.
QString DownloadFailureReason(QWebEngineDownloadRequest::DownloadInterruptReason reason);

} // namespace qqf
