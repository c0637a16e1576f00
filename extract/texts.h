#pragma once

#include "qqfriends_config.h"

#include <QStringView>

// The extraction's own texts: page markers, status texts and messages.
namespace qqf::texts::extract {

// Page-text markers.
inline constexpr QStringView ListToolbarMarker = u"工具新建组通讯录";
inline constexpr QStringView ColumnHeaderMarker = u"姓名↓邮箱↓";
inline constexpr QStringView ListHeaderMarker = u"工具新建组通讯录姓名↓邮箱↓";
inline constexpr QStringView GroupNameMarker = u"QQ网友";
inline constexpr QStringView GroupNameCut = u")";
inline constexpr QStringView FocusHintMarker = u"全部";
inline constexpr QStringView CheckboxHintMarker = u"写信添加到通讯录";
inline constexpr QStringView MailSuffix = QQFRIENDS_MAIL_SUFFIX;

// Status line.
inline constexpr QStringView StatusExtracting = u"提取好友";
inline constexpr QStringView StatusExtracted = u"提取完成";
inline constexpr QStringView StatusReady = u"准备提取";

// Messages.
inline constexpr QStringView CompletionTitle = u"提示";
inline constexpr QStringView CompletionHead = u"提取完毕！以好友分组名称“";
inline constexpr QStringView CompletionMiddle = u"”保存到了“";
inline constexpr QStringView CompletionTail =
        u"”目录下。可点击菜单“文件”-“打开提取的好友”查看。\r"
        u"如果你要提取其他分组中的好友，请点击右侧“QQ好友”下面的分组名称调出好友列表，"
        u"然后直接点击“第二步：提取好友”按钮！";
inline constexpr QStringView FocusHint =
        u"请在调出的好友列表最上方分组名称右面空白处点击一下，然后再次点击“提取好友”按钮！";
inline constexpr QStringView CheckboxHint = u"不要勾选复选框。请取消勾选后再次点击“提取好友”按钮！";
inline constexpr QStringView NoGroupName =
        u"没有找到好友分组的名称，好友列表没有保存。"
        u"请点击右侧“QQ好友”下面的分组名称重新调出好友列表，然后再次点击“第二步：提取好友”按钮！";
// Added to the completion message when the ANSI code page lacked characters.
inline constexpr QStringView ReplacedCharactersHead = u"\r注意：有 ";
inline constexpr QStringView ReplacedCharactersTail =
        u" 个字符无法用本机的 ANSI 编码写入文件，已替换为“?”。";
inline constexpr QStringView NotSavedHead = u"好友列表没有保存到“";
inline constexpr QStringView NotSavedMiddle = u"”。\r原因：";

// Output.
inline constexpr QStringView FriendsFolderName = u"QQ好友";
inline constexpr QStringView FriendListExtension = u".xls";

} // namespace qqf::texts::extract
