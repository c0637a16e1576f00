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
// The copied list's column headers, with or without the arrow of the column
// the list is not sorted by; the group panel's first entry, "全部(12)".
inline constexpr QStringView ColumnHeadersPattern = u"^姓名↓?邮箱↓?$";
inline constexpr QStringView AllEntryPattern = u"^全部\\(\\d+\\)$";
// The count after a group's name: "同学(3)", "同学（3）", "同学 共3人", "同学 3位".
inline constexpr QStringView GroupCountPattern =
        u"\\s*(?:[(（]\\s*\\d+\\s*[)）]|共?\\s*\\d+\\s*[人位])$";
// What a list drawn by the page shows for a friend without a name.
inline constexpr QStringView NoNameShown = u"(无姓名)";

// Status line.
inline constexpr QStringView StatusExtracting = u"提取好友";
inline constexpr QStringView StatusExtracted = u"提取完成";
inline constexpr QStringView StatusReady = u"准备提取";

// Messages.
inline constexpr QStringView CompletionTitle = u"提示";
// %1 the group's file name, %2 the folder.
inline constexpr QStringView Completion =
        u"提取完毕！以好友分组名称“%1”保存到了“%2”目录下。可点击菜单“文件”-“打开提取的好友”查看。\r"
        u"如果你要提取其他分组中的好友，请点击右侧“QQ好友”下面的分组名称调出好友列表，"
        u"然后直接点击“第二步：提取好友”按钮！";
inline constexpr QStringView FocusHint =
        u"请在调出的好友列表最上方分组名称右面空白处点击一下，然后再次点击“提取好友”按钮！";
inline constexpr QStringView CheckboxHint = u"不要勾选复选框。请取消勾选后再次点击“提取好友”按钮！";
inline constexpr QStringView NoGroupName =
        u"没有找到好友分组的名称，好友列表没有保存。"
        u"请点击右侧“QQ好友”下面的分组名称重新调出好友列表，然后再次点击“第二步：提取好友”按钮！";
// Added to the completion message when the ANSI code page lacked characters:
// %1 how many.
inline constexpr QStringView ReplacedCharacters =
        u"\r注意：有 %1 个字符无法用本机的 ANSI 编码写入文件，已替换为“?”。";
// What to open for a list: step one's guide, and step two's words on a page
// that shows no list (the inbox), before the guide.
inline constexpr QStringView OpenGroupGuide =
        u"请按照下面步骤调出你的QQ好友：\r"
        u"首先，点击左侧导航栏中的“通讯录”。点击后右侧会出现一个新的导航栏。\r"
        u"然后，在右侧出现的导航栏中找到“QQ好友”，点击其下方你要提取的好友所在分组，如“我的好友”。\r"
        u"完成以上操作后，点击软件工具栏“第二步：提取好友”。";
// %1 the guide.
inline constexpr QStringView NoList = u"没有在页面上找到好友列表。\r%1";
// %1 the group's name.
inline constexpr QStringView EmptyGroup = u"分组“%1”没有好友，未保存。";
// A list read from the page itself.
inline constexpr QStringView GroupPanelHint =
        u"请先点击“QQ好友”下面的分组名称调出好友列表，然后再次点击“第二步：提取好友”按钮！";
inline constexpr QStringView AskGroupName =
        u"没有在页面上找到好友分组的名称。请输入分组名称，好友将保存到以它命名的文件中：";
// Added to the completion message for rows left out (%1 one of the two below).
inline constexpr QStringView LeftOutNotice = u"\r注意：%1";
// Rows whose address is not a QQ number's: %1 the count, %2 the names.
inline constexpr QStringView NotQqAddress = u"%1 位好友没有QQ号码的邮箱，未提取：%2";
// Rows whose address never showed, not even on hover, the same way.
inline constexpr QStringView AddressNotShown = u"%1 位好友的邮箱没有显示出来，未提取：%2";
inline constexpr QStringView NamesSeparator = u"、";
// The names shown when there are more: %1 the first of them.
inline constexpr QStringView NamesMore = u"%1等";
// A list whose rows all lack one: the count and the names, nothing written.
inline constexpr QStringView NoQqAddress = u"好友列表没有保存。";
// Added to the completion message when the list was too long to read whole:
// %1 the friends saved.
inline constexpr QStringView ReadingIncomplete =
        u"\r注意：好友列表太长，没有读完，只保存了读到的 %1 位好友。";
// Instead of the completion message when the page states more friends than
// were read: %1 the friends read, %2 the page's count, %3 the group's file
// name, %4 the folder.
inline constexpr QStringView ShortRead =
        u"只读到 %1 位好友，页面显示本组共 %2 位。已将读到的好友以好友分组名称“%3”保存到了“%4”"
        u"目录下，但这个文件不完整。请等好友列表全部显示后再次点击“第二步：提取好友”按钮！";
// %1 the file, %2 the reason.
inline constexpr QStringView NotSaved = u"好友列表没有保存到“%1”。\r原因：%2";

// All groups in one pass ("提取全部分组"): the hint when no group panel is
// shown, the summary's first line, and one line a group,
// "<group>：<what became of it>".
inline constexpr QStringView NoGroupPanel =
        u"没有在页面上找到“QQ好友”下面的分组。请先点击左侧导航栏中的“通讯录”，"
        u"然后再点击菜单“文件”-“提取全部分组”！";
inline constexpr QStringView AllGroupsTitle = u"提取全部分组";
inline constexpr QStringView AllGroupsFileName = u"全部分组";
// The one file of a walk called off before its end.
inline constexpr QStringView AllGroupsUnfinishedFileName = u"全部分组（未完成）";
// The summary's first line: 提取完毕！ or, when some groups gave fewer friends
// than their entries count, %1 how many; then what was saved.
inline constexpr QStringView SummaryDone = u"提取完毕！";
inline constexpr QStringView SummaryShort =
        u"提取没有完成：有 %1 个分组只读到了一部分好友，见下面的说明。";
// %1 the groups, %2 the files, %3 the folder.
inline constexpr QStringView SummaryFiles =
        u"共 %1 个分组，保存了 %2 个文件，在“%3”目录下。可点击菜单“文件”-“打开提取的好友”查看。";
// %1 the groups, %2 those saved, %3 the one file, %4 the folder.
inline constexpr QStringView SummaryOneFile =
        u"共 %1 个分组，其中 %2 个保存到了“%3”中，在“%4”目录下。"
        u"可点击菜单“文件”-“打开提取的好友”查看。";
// After a Cancel: %1 the groups saved, %2 those not read; with one file, %2
// the file and %3 those not read. Then where the files are, %1 the folder.
inline constexpr QStringView SummaryCancelled =
        u"已取消。取消前读完的 %1 个分组已保存，其余 %2 个分组没有读取。";
inline constexpr QStringView SummaryCancelledInFile =
        u"已取消。取消前读完的 %1 个分组已保存到“%2”中，其余 %3 个分组没有读取。";
inline constexpr QStringView SummaryCancelledFolder =
        u"文件在“%1”目录下。可点击菜单“文件”-“打开提取的好友”查看。";
// %1 the complete file of an earlier walk.
inline constexpr QStringView SummaryCompleteKept = u"原有的“%1”没有改动。";
inline constexpr QStringView SummaryNothingSaved = u"没有保存任何文件。";
// %1 the file's path, %2 the reason.
inline constexpr QStringView SummaryOneFileFailed = u"全部分组没有保存到“%1”。\r原因：%2";
// One line a group: %1 the group's name, %2 what became of it.
inline constexpr QStringView GroupLine = u"\r%1：%2";
// %1 the friends, %2 the file; %3 the sheet.
inline constexpr QStringView GroupSaved = u"%1 位好友，已保存到“%2”。";
inline constexpr QStringView GroupSavedInSheet = u"%1 位好友，已保存到“%2”的工作表“%3”。";
// %1 the friends, %2 the file, %3 the reason; the one file's reason is the
// summary's first line.
inline constexpr QStringView GroupNotSaved = u"%1 位好友，没有保存到“%2”。原因：%3";
inline constexpr QStringView GroupNotSavedInFile = u"%1 位好友，没有保存到“%2”。";
// %1 the page's count, %2 the friends read.
inline constexpr QStringView GroupCount = u"注意：分组显示有 %1 位好友，读到的是 %2 位。";
// %1 the friends left out and their names.
inline constexpr QStringView GroupLeftOut = u"另有 %1。";
inline constexpr QStringView GroupIncomplete = u"好友列表太长，没有读完。";
inline constexpr QStringView GroupEmpty = u"没有好友，未保存。";
// %1 the page's count.
inline constexpr QStringView GroupNoList = u"没有读到好友，但分组显示有 %1 位，未保存。";
// %1 the rows.
inline constexpr QStringView GroupNoQqAddress = u"%1 位好友都没有QQ号码的邮箱，未保存。";
// %1 the seconds waited.
inline constexpr QStringView GroupTimedOut = u"好友列表在 %1 秒内没有打开，未保存。";
inline constexpr QStringView GroupGone = u"分组已不在页面上，未读取。";
inline constexpr QStringView GroupSkipped =
        u"名称含有“@”或长于 80 个字，不像分组，已跳过，未读取。";
inline constexpr QStringView GroupNotRead = u"已取消，未读取。";

// Output.
inline constexpr QStringView FriendsFolderName = u"QQ好友";
inline constexpr QStringView FriendListExtension = u".xls";
// The kinds of file, as the menu and the dialogs name them.
inline constexpr QStringView XlsCaption = u"文本表格 (.xls)";
inline constexpr QStringView XlsxCaption = u"Excel 工作簿 (.xlsx)";
inline constexpr QStringView VcfCaption = u"vCard 联系人 (.vcf)";

} // namespace qqf::texts::extract

// What reading a saved page text says when the text can't be taken.
namespace qqf::texts::pagetext {

// %1 a size in bytes below a MiB.
inline constexpr QStringView Bytes = u"%1 字节";
// %1 the reason.
inline constexpr QStringView ReadFailed = u"读取输入时出错：%1";
// %1 and %2 the limit.
inline constexpr QStringView OverLimit =
        u"输入超过了 %1 的上限：页面文本最多 %2，没有读完，也没有写入任何文件。";
inline constexpr QStringView Utf32 =
        u"输入是 UTF-32 编码（有 UTF-32 的字节序标记），无法读取：请存为 UTF-8 或 UTF-16。";
inline constexpr QStringView NotUtf16 = u"输入不是有效的 UTF-16 文本。";
inline constexpr QStringView NotUtf8 =
        u"输入不是有效的 UTF-8 文本：需要 UTF-8 编码（可带字节序标记），或带字节序标记的 UTF-16 编码。";
inline constexpr QStringView CutUtf16 =
        u"输入在一个 UTF-16 字符的中间结束（字节数是奇数），可能不完整。";
inline constexpr QStringView CutUtf8 = u"输入在一个 UTF-8 字符的中间结束，可能不完整。";
// %1 the place of the unit.
inline constexpr QStringView LoneSurrogate =
        u"输入中第 %1 个 UTF-16 单元是不成对的代理项，不是有效的 UTF-16 文本。";

} // namespace qqf::texts::pagetext
