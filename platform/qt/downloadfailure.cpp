#include "downloadfailure.h"

#include "platform/platformtexts.h"

using namespace Qt::StringLiterals;

namespace qqf {

QString DownloadFailureReason(QWebEngineDownloadRequest::DownloadInterruptReason reason)
{
    using Request = QWebEngineDownloadRequest;
    switch (reason) {
    case Request::FileFailed:
        return texts::platform::DownloadFileFailed.toString();
    case Request::FileAccessDenied:
        return texts::platform::DownloadFileAccessDenied.toString();
    case Request::FileNoSpace:
        return texts::platform::DownloadFileNoSpace.toString();
    case Request::FileNameTooLong:
        return texts::platform::DownloadFileNameTooLong.toString();
    case Request::FileTooLarge:
        return texts::platform::DownloadFileTooLarge.toString();
    case Request::FileVirusInfected:
        return texts::platform::DownloadFileVirusInfected.toString();
    case Request::FileTransientError:
        return texts::platform::DownloadFileTransientError.toString();
    case Request::FileBlocked:
        return texts::platform::DownloadFileBlocked.toString();
    case Request::FileSecurityCheckFailed:
        return texts::platform::DownloadFileSecurityCheckFailed.toString();
    case Request::FileTooShort:
    case Request::FileHashMismatch:
        return texts::platform::DownloadFileIncomplete.toString();
    case Request::NetworkFailed:
        return texts::platform::DownloadNetworkFailed.toString();
    case Request::NetworkTimeout:
        return texts::platform::DownloadNetworkTimeout.toString();
    case Request::NetworkDisconnected:
        return texts::platform::DownloadNetworkDisconnected.toString();
    case Request::NetworkServerDown:
        return texts::platform::DownloadNetworkServerDown.toString();
    case Request::NetworkInvalidRequest:
        return texts::platform::DownloadNetworkInvalidRequest.toString();
    case Request::ServerFailed:
        return texts::platform::DownloadServerFailed.toString();
    case Request::ServerBadContent:
        return texts::platform::DownloadServerBadContent.toString();
    case Request::ServerUnauthorized:
        return texts::platform::DownloadServerUnauthorized.toString();
    case Request::ServerCertProblem:
        return texts::platform::DownloadServerCertProblem.toString();
    case Request::ServerForbidden:
        return texts::platform::DownloadServerForbidden.toString();
    case Request::ServerUnreachable:
        return texts::platform::DownloadServerUnreachable.toString();
    case Request::UserCanceled:
        return texts::platform::DownloadUserCanceled.toString();
    case Request::NoReason:
        break;
    }
    // Chromium has reasons that Qt WebEngine does not name (the server sent
    // less than it announced, a redirect to another site, ...).
    return texts::platform::DownloadInterrupted.toString();
}

} // namespace qqf
