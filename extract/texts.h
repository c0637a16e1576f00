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
// What a list drawn by the page shows for a friend without a name.
inline constexpr QStringView NoNameShown = u"(无姓名)";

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
// A list read from the page itself.
inline constexpr QStringView GroupPanelHint =
        u"请先点击“QQ好友”下面的分组名称调出好友列表，然后再次点击“第二步：提取好友”按钮！";
inline constexpr QStringView AskGroupName =
        u"没有在页面上找到好友分组的名称。请输入分组名称，好友将保存到以它命名的文件中：";
// Added to the completion message for rows whose address is not a QQ number's:
// the count, then the names.
inline constexpr QStringView NotQqAddressHead = u"\r注意：";
inline constexpr QStringView NotQqAddressTail = u" 位好友没有QQ号码的邮箱，未提取";
inline constexpr QStringView NamesHead = u"：";
inline constexpr QStringView NamesSeparator = u"、";
inline constexpr QStringView NamesMore = u"等";
// Added the same way for rows whose address never showed, not even on hover.
inline constexpr QStringView AddressNotShownTail = u" 位好友的邮箱没有显示出来，未提取";
// A list whose rows all lack one: the count and the names, nothing written.
inline constexpr QStringView NoQqAddress = u"好友列表没有保存。";
// Added to the completion message when the list was too long to read whole.
inline constexpr QStringView ReadingIncompleteHead =
        u"\r注意：好友列表太长，没有读完，只保存了读到的 ";
inline constexpr QStringView ReadingIncompleteTail = u" 位好友。";
// Instead of the completion message when the page states more friends than
// were read: "只读到 N 位好友，页面显示本组共 M 位。已将读到的好友以好友分组名称
// “G”保存到了“F”目录下，但这个文件不完整。请等…"
inline constexpr QStringView ShortReadHead = u"只读到 ";
inline constexpr QStringView ShortReadMiddle = u" 位好友，页面显示本组共 ";
inline constexpr QStringView ShortReadSaved = u" 位。已将读到的好友以好友分组名称“";
inline constexpr QStringView ShortReadTail =
        u"”目录下，但这个文件不完整。请等好友列表全部显示后再次点击“第二步：提取好友”按钮！";
inline constexpr QStringView NotSavedHead = u"好友列表没有保存到“";
inline constexpr QStringView NotSavedMiddle = u"”。\r原因：";

// All groups in one pass ("提取全部分组"): the hint when no group panel is
// shown, the summary's first line, and one line a group,
// "<group>：<what became of it>".
inline constexpr QStringView NoGroupPanel =
        u"没有在页面上找到“QQ好友”下面的分组。请先点击左侧导航栏中的“通讯录”，"
        u"然后再点击菜单“文件”-“提取全部分组”！";
inline constexpr QStringView AllGroupsTitle = u"提取全部分组";
inline constexpr QStringView AllGroupsFileName = u"全部分组";
// "提取完毕！共 N 个分组，保存了 M 个文件，在“<folder>”目录下。…"
inline constexpr QStringView SummaryDoneHead = u"提取完毕！共 ";
inline constexpr QStringView SummaryFilesMiddle = u" 个分组，保存了 ";
inline constexpr QStringView SummaryFilesTail = u" 个文件";
// "提取完毕！共 N 个分组，其中 M 个保存到了“全部分组.xlsx”中"
inline constexpr QStringView SummaryOneFileMiddle = u" 个分组，其中 ";
inline constexpr QStringView SummaryOneFileHead = u" 个保存到了“";
inline constexpr QStringView SummaryOneFileTail = u"”中";
inline constexpr QStringView SummaryFolderHead = u"，在“";
inline constexpr QStringView SummaryFolderTail =
        u"”目录下。可点击菜单“文件”-“打开提取的好友”查看。";
// "已取消。取消前读完的 M 个分组已保存，其余 K 个分组没有读取。文件在“<folder>”…";
// with one file "…M 个分组已保存到“全部分组.xlsx”中，其余 K 个分组没有读取。…".
inline constexpr QStringView SummaryCancelledHead = u"已取消。取消前读完的 ";
inline constexpr QStringView SummaryCancelledMiddle = u" 个分组已保存，其余 ";
inline constexpr QStringView SummaryCancelledInFileHead = u" 个分组已保存到“";
inline constexpr QStringView SummaryCancelledInFileTail = u"”中，其余 ";
inline constexpr QStringView SummaryCancelledTail = u" 个分组没有读取。";
inline constexpr QStringView SummaryCancelledFolderHead = u"文件在“";
inline constexpr QStringView SummaryNothingSaved = u"没有保存任何文件。";
// "全部分组没有保存到“<path>”。\r原因：…"
inline constexpr QStringView SummaryOneFileFailedHead = u"全部分组没有保存到“";
inline constexpr QStringView GroupLineHead = u"\r";
inline constexpr QStringView GroupLineColon = u"：";
// "N 位好友，已保存到“<file>”。"
inline constexpr QStringView GroupSavedHead = u" 位好友，已保存到“";
inline constexpr QStringView GroupSavedTail = u"”。";
// "…，已保存到“全部分组.xlsx”的工作表“<sheet>”。"
inline constexpr QStringView GroupSheetMiddle = u"”的工作表“";
// "N 位好友，没有保存到“<file>”。原因：…"
inline constexpr QStringView GroupNotSavedHead = u" 位好友，没有保存到“";
inline constexpr QStringView GroupNotSavedMiddle = u"”。原因：";
inline constexpr QStringView GroupNotSavedTail = u"”。";
// "注意：分组显示有 N 位好友，读到的是 M 位。"
inline constexpr QStringView GroupCountHead = u"注意：分组显示有 ";
inline constexpr QStringView GroupCountMiddle = u" 位好友，读到的是 ";
inline constexpr QStringView GroupCountTail = u" 位。";
inline constexpr QStringView GroupLeftOutHead = u"另有 ";
inline constexpr QStringView GroupIncomplete = u"好友列表太长，没有读完。";
inline constexpr QStringView GroupEmpty = u"没有好友，未保存。";
// "没有读到好友，但分组显示有 N 位，未保存。"
inline constexpr QStringView GroupNoListHead = u"没有读到好友，但分组显示有 ";
inline constexpr QStringView GroupNoListTail = u" 位，未保存。";
// "N 位好友都没有QQ号码的邮箱，未保存。"
inline constexpr QStringView GroupNoQqAddress = u" 位好友都没有QQ号码的邮箱，未保存。";
// "好友列表在 20 秒内没有打开，未保存。"
inline constexpr QStringView GroupTimedOutHead = u"好友列表在 ";
inline constexpr QStringView GroupTimedOutTail = u" 秒内没有打开，未保存。";
inline constexpr QStringView GroupGone = u"分组已不在页面上，未读取。";
inline constexpr QStringView GroupNotRead = u"已取消，未读取。";

// Output.
inline constexpr QStringView FriendsFolderName = u"QQ好友";
inline constexpr QStringView FriendListExtension = u".xls";

} // namespace qqf::texts::extract
