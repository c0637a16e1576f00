#pragma once

#include <QStringView>

// What the Qt side of the platform says: downloads, the system's key ring,
// the message boxes' buttons, the pages it draws itself.
namespace qqf::texts::platform {

// Why a download failed, after "下载“…”失败：".
inline constexpr QStringView DownloadFileFailed = u"保存文件时出错";
inline constexpr QStringView DownloadFileAccessDenied = u"没有权限在这个位置保存文件";
inline constexpr QStringView DownloadFileNoSpace = u"磁盘空间不足";
inline constexpr QStringView DownloadFileNameTooLong = u"文件名太长";
inline constexpr QStringView DownloadFileTooLarge = u"文件太大，这个磁盘放不下";
inline constexpr QStringView DownloadFileVirusInfected = u"文件被查毒程序拦下了";
inline constexpr QStringView DownloadFileTransientError = u"文件暂时无法保存，请再试一次";
inline constexpr QStringView DownloadFileBlocked = u"系统不允许保存这个文件";
inline constexpr QStringView DownloadFileSecurityCheckFailed = u"文件没有通过安全检查";
inline constexpr QStringView DownloadFileIncomplete = u"收到的文件不完整";
inline constexpr QStringView DownloadNetworkFailed = u"网络出错";
inline constexpr QStringView DownloadNetworkTimeout = u"网络超时";
inline constexpr QStringView DownloadNetworkDisconnected = u"网络已断开";
inline constexpr QStringView DownloadNetworkServerDown = u"服务器无法访问";
inline constexpr QStringView DownloadNetworkInvalidRequest = u"下载地址无效";
inline constexpr QStringView DownloadServerFailed = u"服务器出错";
inline constexpr QStringView DownloadServerBadContent = u"服务器上没有这个文件";
inline constexpr QStringView DownloadServerUnauthorized = u"服务器要求先登录";
inline constexpr QStringView DownloadServerCertProblem = u"服务器的证书有问题";
inline constexpr QStringView DownloadServerForbidden = u"服务器拒绝了下载";
inline constexpr QStringView DownloadServerUnreachable = u"连不上服务器";
inline constexpr QStringView DownloadUserCanceled = u"下载被取消";
inline constexpr QStringView DownloadInterrupted = u"下载中断";

// A download's news in the status bar: %1 the file's name.
inline constexpr QStringView SaveFileTitle = u"保存文件";
inline constexpr QStringView DownloadWhileAsking =
        u"没有下载“%1”：另一个下载正在等待选择保存位置。";
inline constexpr QStringView DownloadWithoutClick = u"没有下载“%1”：网页未经点击就开始了下载。";
inline constexpr QStringView DownloadNoTarget = u"没有下载“%1”：未选择保存位置。";
// %2 the folder.
inline constexpr QStringView DownloadFolderFailed = u"下载“%1”失败：无法在 %2 中保存文件。";
// %2 the reason.
inline constexpr QStringView DownloadFailed = u"下载“%1”失败：%2。";
// %2 how far it has come.
inline constexpr QStringView Downloading = u"正在下载“%1”：%2";
// %2 the path.
inline constexpr QStringView Downloaded = u"已下载“%1”，保存在 %2";
inline constexpr QStringView DownloadCancelled = u"已取消下载“%1”。";

inline constexpr QStringView NoKeyring = u"这个版本的程序不能使用系统的密钥环。";
inline constexpr QStringView TooManyRedirects = u"重定向次数过多";

// The buttons read as they do on Simplified-Chinese Windows, whatever
// translations are installed.
inline constexpr QStringView OkButton = u"确定";
inline constexpr QStringView CancelButton = u"取消";

// Where a window's title names the host its page came from, for a page that
// came from none.
inline constexpr QStringView NoAddress = u"（没有网址）";

// The page shown in place of a site whose certificate was refused: %1 the
// host, escaped for HTML.
inline constexpr QStringView CertificateRefusalPage =
        uR"(<!DOCTYPE html><html lang="zh-CN"><head><meta charset="utf-8">
<title>证书不受信任</title>
<style>body{font-family:sans-serif;margin:3em;max-width:40em;color:#222}h1{font-size:1.3em}</style>
</head><body><h1>网站的证书不受信任</h1>
<p id="refusal">%1 出示的证书不受信任，程序看到证书就断开了连接，没有向它发送任何请求或内容。</p>
<p>可能有人在冒充这个网站。请稍后再试，或换一个网络。</p></body></html>)";

// The Windows build without a web view, in the view's place.
inline constexpr QStringView NoViewNotice =
        u"此版本的程序没有网页视图，QQ邮箱的页面在这里还不能显示，"
        u"也就不能提取好友。\n\n"
        u"完整的程序（带网页视图）需用 Visual Studio 2022 和 Qt 6.8 "
        u"或更高版本（含 Qt WebEngine）构建，步骤见源代码中的 "
        u"docs/windows-build.md。";

} // namespace qqf::texts::platform
