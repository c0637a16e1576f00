#pragma once

#include <QStringView>

// What qqfriends-extract says: its --help, its errors on the command line and
// in reading the input, its messages in place of the window's hints.
namespace qqf::texts::cli {

// --help: what the tool does, what it reads, the kinds of page text; then
// each option's words and each exit status's.
inline constexpr QStringView Usage = u"用法：";
inline constexpr QStringView HelpSummary =
        u"从保存下来的QQ邮箱好友列表页面的文字中，取出每个好友的昵称和QQ号码，写入以分组名称"
        u"命名的文件，与窗口中的“第二步：提取好友”相同：用制表符分隔的文本表格 .xls、"
        u"Excel 工作簿 .xlsx 或 vCard 联系人 .vcf。";
inline constexpr QStringView HelpFiles =
        u"FILE 是页面的文字（在浏览器中全选、复制，再保存下来），编码为 UTF-8（字节顺序标记"
        u"可有可无）或带字节顺序标记的 UTF-16，最大 1\u00A0GiB。- 表示从标准输入的当前"
        u"位置读取。可以给出多个 FILE：按顺序逐个处理，每个都与单独处理时写入相同的文件"
        u"（用 --one-file 时写入同一个文件）；一个 FILE 出错不影响其他的。";
inline constexpr QStringView HelpPages =
        u"读取两种从旧版QQ邮箱（框架式）的好友分组页面复制的文字：最初的页面（有“工具新建组"
        u"通讯录”和“姓名↓邮箱↓”），和 2018 年前后的页面（有分组名称和单独一行的“姓名↓邮箱”，"
        u"其后每行一位好友，昵称和邮箱连在一起；以数字结尾的昵称分不出来，数字都算作QQ号码）。"
        u"新版QQ邮箱（wx.mail.qq.com）复制不出好友列表，请在窗口中提取。"
        u"从最初的页面取出的 .xls 与原来的软件相同：每个好友前有一个空行，最后一行是页面上"
        u"好友列表后面的文字。";
inline constexpr QStringView HelpOptions = u"选项：";
inline constexpr QStringView HelpExitStatus = u"退出状态：";
// %1 the tool's name.
inline constexpr QStringView HelpHint = u"（详见 %1 --help）";

inline constexpr QStringView OutHelp =
        u"把文件写入文件夹 FOLDER，它必须已经存在（默认：程序旁边的“QQ好友”文件夹；"
        u"程序是安装的或那里不能写入时，为“文档”文件夹中的“QQ好友”）。";
inline constexpr QStringView FormatHelp =
        u"文件的种类：xls，用制表符分隔的文本表格“分组名称.xls”（默认）；xlsx，Excel 工作簿"
        u"“分组名称.xlsx”；vcf，vCard 联系人“分组名称.vcf”。";
inline constexpr QStringView OneFileHelp =
        u"与 --format xlsx 或 vcf 一起使用：把所有输入文件的分组写入文件夹中的一个文件 NAME"
        u"（没有扩展名时加上 .xlsx 或 .vcf）：工作簿中每个分组一个工作表（同名的工作表加上"
        u"“ (2)”等区分），vCard 文件中每个分组的联系人以分组名称为类别。";
inline constexpr QStringView CardDavHelp =
        u"不读取页面文字，而从 CardDAV 服务器读取通讯录（默认 https://dav.qq.com），按分组"
        u"写入文件，与窗口中的“文件”-“通过 CardDAV 导出通讯录”相同：每个类别、联系人组和其他"
        u"通讯录各是一个分组，不在任何分组中的联系人在“未分组”中。需要 --user；授权码取自环境"
        u"变量 QQFRIENDS_CARDDAV_CODE，没有设置时在终端上询问（不显示），不能写在命令行上。"
        u"URL 也可以写在 --carddav 后面，作为唯一的参数。";
inline constexpr QStringView UserHelp =
        u"与 --carddav 一起使用：登录 CardDAV 服务器的QQ号码（或邮箱地址）。";
inline constexpr QStringView HelpHelp = u"显示本帮助并退出。";
inline constexpr QStringView VersionHelp = u"显示程序的版本并退出。";

inline constexpr QStringView WrittenHelp =
        u"每个输入的文件都已写入（用 --one-file 时，每个输入的分组都在那个文件中），"
        u"路径写在标准输出上。";
inline constexpr QStringView NotWrittenHelp =
        u"有输入没有写入文件：文字中没有好友列表（或只有两种提示之一），列表没有分组名称，或文件无法写入"
        u"（原有的同名文件保持原样）；或者文件已写入，但不完整（文字中显示的本组好友多于读到的），"
        u"或无法把它的路径写到标准输出。原因写在标准错误上；"
        u"其他输入照常写入。用 --carddav 时：读取通讯录失败（QQ号码或授权码不正确、不是 CardDAV 服务、"
        u"30 秒没有响应、连接被拒绝、证书没有通过检查、转到另一台主机），没有分组有好友，或文件无法写入。";
inline constexpr QStringView BadInputHelp =
        u"用法错误（没有读取或写入任何文件；用 --carddav 时也包括没有授权码），或有输入无法读取：读取出错、超过 1\u00A0GiB，"
        u"或文字无法解码（末尾的字符不完整、不是 UTF-8 的字节、不成对的 UTF-16 代理项、UTF-32）；"
        u"其他输入照常写入。";

// After a written file's path: the rows it left out (%1, the window's words
// on them), and a group of which the text states more friends than it holds
// (%1 read, %2 stated, %3 the file).
inline constexpr QStringView LeftOutNote = u"注意：%1";
inline constexpr QStringView ShortRead =
        u"只读到 %1 位好友，文字中显示本组共 %2 位：文件“%3”已写入，但不完整。"
        u"请等好友列表全部显示后重新复制页面文字。";

// Errors on the command line. %1 the value or the option's name.
inline constexpr QStringView FolderNotUtf8 = u"文件夹名称不是有效的 UTF-8，无法使用：“%1”。";
inline constexpr QStringView UnknownFormat = u"未知的保存格式“%1”：可用 xls、xlsx 或 vcf。";
inline constexpr QStringView FileNameNotUtf8 = u"文件名称不是有效的 UTF-8，无法使用：“%1”。";
inline constexpr QStringView OneFileInFolder =
        u"选项“--one-file”的值 NAME 是文件夹中的文件名称，不能含有“/”或“\\”。";
inline constexpr QStringView OneFileControl =
        u"选项“--one-file”的值 NAME 不能含有换行符或其他控制字符。";
inline constexpr QStringView UnknownOption = u"未知的选项“%1”。";
inline constexpr QStringView OptionTakesNoValue = u"选项“%1”不带值。";
// %1 the option, %2 its value's name.
inline constexpr QStringView OptionValueMissing = u"选项“%1”缺少值 %2。";
inline constexpr QStringView OptionValueEmpty = u"选项“%1”的值 %2 不能为空。";
inline constexpr QStringView CardDavOneServer =
        u"与 --carddav 一起只能给出一个服务器地址 URL，不能给出输入文件。";
inline constexpr QStringView CardDavNeedsUser = u"选项“--carddav”需要 --user QQ。";
inline constexpr QStringView OneFileWithCardDav = u"选项“--one-file”不能与 --carddav 一起使用。";
inline constexpr QStringView UserWithoutCardDav = u"选项“--user”只能与 --carddav 一起使用。";
inline constexpr QStringView NoInput = u"需要至少一个输入文件（或用 - 表示标准输入）。";
inline constexpr QStringView StandardInputTwice = u"标准输入（-）只能读取一次。";
inline constexpr QStringView OneFileFormat =
        u"选项“--one-file”只能与 --format xlsx 或 --format vcf 一起使用。";
// %1 the longest name in UTF-8 bytes, %2 in characters on Windows.
inline constexpr QStringView OneFileTooLong =
        u"选项“--one-file”的值 NAME 太长：文件名称（连同扩展名）最多 %1 个字节（UTF-8），"
        u"在 Windows 上最多 %2 个字符。";

// A text in which no list was found; after it, which hint the page gave.
inline constexpr QStringView NoListInText =
        u"文本中没有找到好友列表。本程序读取从旧版QQ邮箱（分框架的页面）的好友分组页面复制的"
        u"文字：最初的页面（含“工具新建组通讯录”和“姓名↓邮箱↓”）或2018年前后的页面（含分组名称"
        u"和单独一行的“姓名↓邮箱”，其后每行一位好友）。";
// The window's words would send the user back to the page.
inline constexpr QStringView NoGroupName = u"没有找到好友分组的名称，好友列表没有保存。";
inline constexpr QStringView NoGroupOpened = u"这段文字来自通讯录，但复制时还没有打开好友分组。";
inline constexpr QStringView FriendsTicked =
        u"这段文字是在勾选了好友时复制的：请取消勾选后重新复制。";
// %1 the path, %2 the system's reason.
inline constexpr QStringView PathNotPrinted = u"文件已写入“%1”，但无法把它的路径写到标准输出：%2";
inline constexpr QStringView StandardInputClosed = u"无法读取标准输入：它已关闭。";
// %1 the reason.
inline constexpr QStringView StandardInputFailed = u"无法读取标准输入：%1";
// %1 the file, %2 the reason.
inline constexpr QStringView InputFailed = u"无法读取输入文件“%1”：%2";
inline constexpr QStringView CodePrompt = u"授权码：";
inline constexpr QStringView NoCode =
        u"需要授权码：请设置环境变量 QQFRIENDS_CARDDAV_CODE，或在终端上运行以输入授权码。";

} // namespace qqf::texts::cli
