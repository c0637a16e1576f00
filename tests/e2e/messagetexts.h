#pragma once

#include <QString>
#include <QStringList>

// The literal texts of the program's messages as its boxes show them, written
// out here on purpose: a typo in the program must not be copied into the
// expectation. The lines are joined by CR in the program; a box shows each CR
// as a line break.
namespace qqf::test::shown {

using namespace Qt::StringLiterals;

inline const QString ApplicationTitle = u"苇航QQ好友提取器"_s;
inline const QString NotLoggedIn =
        u"本软件通过登录QQ邮箱提取你的好友。你还没有登录，请登录后再点击此按钮！"
        u"在本窗口点击“快速登录”，或填写QQ号码和密码登录。"_s;
inline const QString Guide =
        u"请按照下面步骤调出你的QQ好友：\n"
        u"首先，点击左侧导航栏中的“通讯录”。点击后右侧会出现一个新的导航栏。\n"
        u"然后，在右侧出现的导航栏中找到“QQ好友”，点击其下方你要提取的好友所在分组，"
        u"如“我的好友”。\n"
        u"完成以上操作后，点击软件工具栏“第二步：提取好友”。"_s;
// Step two on a page without a list (the inbox): what to open, in the
// guide's words.
inline const QString NoListGuide = u"没有在页面上找到好友列表。\n"_s + Guide;
inline const QString FocusHint =
        u"请在调出的好友列表最上方分组名称右面空白处点击一下，然后再次点击“提取好友”按钮！"_s;
inline const QString GroupHint =
        u"请先点击“QQ好友”下面的分组名称调出好友列表，然后再次点击“第二步：提取好友”按钮！"_s;
inline const QString AskGroupName =
        u"没有在页面上找到好友分组的名称。请输入分组名称，好友将保存到以它命名的文件中："_s;
inline const QString CompletionTitle = u"提示"_s;
// The completion message: %1 the file's group name, %2 the folder.
inline const QString Completion =
        u"提取完毕！以好友分组名称“%1”保存到了“%2”目录下。可点击菜单“文件”-“打开提取的好友”查看。\n"
        u"如果你要提取其他分组中的好友，请点击右侧“QQ好友”下面的分组名称调出好友列表，"
        u"然后直接点击“第二步：提取好友”按钮！"_s;

// The completion message's notes on the friends it left out, by their names:
// those without a QQ number's address, and those whose address never showed.
// Nothing when there are none.
inline QString LeftOutNote(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    return u"\n注意："_s + QString::number(names.size()) + u" 位好友没有QQ号码的邮箱，未提取："_s
            + names.join(u"、"_s);
}
inline QString NotShownNote(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    return u"\n注意："_s + QString::number(names.size()) + u" 位好友的邮箱没有显示出来，未提取："_s
            + names.join(u"、"_s);
}

} // namespace qqf::test::shown
