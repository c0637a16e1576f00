#pragma once

#include <QStringView>

// What the CardDAV export says.
namespace qqf::texts::carddav {

inline constexpr QStringView Title = u"通过 CardDAV 导出通讯录";
inline constexpr QStringView DefaultServer = u"https://dav.qq.com";
// The group of the contacts that are in none.
inline constexpr QStringView Ungrouped = u"未分组";

inline constexpr QStringView BadLogin = u"QQ号码或授权码不正确，请检查后重试。";
inline constexpr QStringView NotCardDav =
        u"这个地址不是 CardDAV 通讯录服务，没有找到通讯录。请检查服务器地址。";
// %1 the seconds.
inline constexpr QStringView TimedOut = u"服务器 %1 秒没有响应，已停止。请稍后重试。";
inline constexpr QStringView Refused = u"服务器拒绝了连接。请检查服务器地址和端口。";
inline constexpr QStringView HostNotFound = u"找不到服务器。请检查服务器地址和网络连接。";
// %1 the reason.
inline constexpr QStringView Certificate = u"服务器的证书没有通过检查，已停止。原因：%1";
inline constexpr QStringView Unencrypted =
        u"服务器要求登录，但连接没有加密（地址不是 https://），授权码没有发送。";
// %1 the host.
inline constexpr QStringView OtherHost = u"服务器把请求转到了另一台主机“%1”，为安全起见没有跟随。";
inline constexpr QStringView TooLarge = u"服务器的回答超过了 200 MB，已停止。";
inline constexpr QStringView TooManyCards = u"通讯录超过 100000 位联系人，已停止。";
// %1 the reason.
inline constexpr QStringView Network = u"无法读取通讯录：%1";
inline constexpr QStringView Cancelled = u"已取消，没有保存任何文件。";
// Added to the message: %1 the cards.
inline constexpr QStringView Malformed = u"\r另有 %1 张名片无法读取，已跳过。";
inline constexpr QStringView NoContacts = u"通讯录中没有联系人，没有保存任何文件。";

// The menu item of the 文件 menu, and the dialog.
inline constexpr QStringView MenuItem = u"通过 CardDAV 导出通讯录…";
// %1 the reason.
inline constexpr QStringView CodeNotKept = u"\r注意：授权码没有保存到系统的密钥环：%1";
inline constexpr QStringView ServerLabel = u"服务器：";
inline constexpr QStringView UserLabel = u"QQ号码：";
inline constexpr QStringView CodeLabel = u"授权码：";
inline constexpr QStringView CodeHint =
        u"授权码在 QQ 邮箱的“设置 → 账户 → POP3/IMAP/SMTP/Exchange/CardDAV/CalDAV服务”中生成。";
inline constexpr QStringView RememberCode = u"记住授权码";
inline constexpr QStringView FormatLabel = u"保存格式：";
inline constexpr QStringView OkButton = u"确定";
inline constexpr QStringView CancelButton = u"取消";
inline constexpr QStringView Reading = u"正在读取通讯录…";
// %1 the contacts, %2 the address book.
inline constexpr QStringView ReadCount = u"已读取 %1 位联系人（%2）";

} // namespace qqf::texts::carddav
