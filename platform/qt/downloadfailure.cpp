/*
 * Turns Qt WebEngine's interrupt reasons into short Chinese phrases through one switch, with a
 * general phrase for whatever the switch does not name. The phrases carry no final punctuation,
 * since the callers build them into a sentence of their own.
 */
#include "downloadfailure.h"

using namespace Qt::StringLiterals;

namespace qqf {

QString downloadFailureReason(QWebEngineDownloadRequest::DownloadInterruptReason reason)
{
    using Request = QWebEngineDownloadRequest;
    // There is no default label, so a compiler that checks enum switches can point out an
    // enumerator without a case.
    switch (reason) {
    case Request::FileFailed:
        return u"保存文件时出错"_s;
    case Request::FileAccessDenied:
        return u"没有权限在这个位置保存文件"_s;
    case Request::FileNoSpace:
        return u"磁盘空间不足"_s;
    case Request::FileNameTooLong:
        return u"文件名太长"_s;
    case Request::FileTooLarge:
        return u"文件太大，这个磁盘放不下"_s;
    case Request::FileVirusInfected:
        return u"文件被查毒程序拦下了"_s;
    case Request::FileTransientError:
        return u"文件暂时无法保存，请再试一次"_s;
    case Request::FileBlocked:
        return u"系统不允许保存这个文件"_s;
    case Request::FileSecurityCheckFailed:
        return u"文件没有通过安全检查"_s;
    // Short or altered, the data is not what was expected, so both share a phrase.
    case Request::FileTooShort:
    case Request::FileHashMismatch:
        return u"收到的文件不完整"_s;
    case Request::NetworkFailed:
        return u"网络出错"_s;
    case Request::NetworkTimeout:
        return u"网络超时"_s;
    case Request::NetworkDisconnected:
        return u"网络已断开"_s;
    case Request::NetworkServerDown:
        return u"服务器无法访问"_s;
    case Request::NetworkInvalidRequest:
        return u"下载地址无效"_s;
    case Request::ServerFailed:
        return u"服务器出错"_s;
    case Request::ServerBadContent:
        return u"服务器上没有这个文件"_s;
    case Request::ServerUnauthorized:
        return u"服务器要求先登录"_s;
    case Request::ServerCertProblem:
        return u"服务器的证书有问题"_s;
    case Request::ServerForbidden:
        return u"服务器拒绝了下载"_s;
    case Request::ServerUnreachable:
        return u"连不上服务器"_s;
    case Request::UserCanceled:
        return u"下载被取消"_s;
    // Goes on to the general phrase below, as does a value that matches no case.
    case Request::NoReason:
        break;
    }
    // Chromium has reasons that Qt WebEngine does not name (the server sent
    // less than it announced, a redirect to another site, ...).
    return u"下载中断"_s;
}

} // namespace qqf
