#pragma once

#include <QStringView>

// The About window's own texts.
namespace qqf::texts::about {

// %1 the program's title; its version.
inline constexpr QStringView AboutCaption = u"关于 %1";
inline constexpr QStringView AboutTitle = u"名称： %1";
inline constexpr QStringView AboutVersion = u"版本： %1";
inline constexpr QStringView AboutDescription =
        u"简介：本软件是提取你的QQ好友的好工具。傻瓜式操作，简单易用。提取结果包括昵称和QQ邮箱。";
inline constexpr QStringView AboutSiteCaption = u"网站：";
inline constexpr QStringView AboutDisclaimer = u"";
inline constexpr QStringView AboutOk = u"确定";
inline constexpr QStringView AboutSysInfo = u"系统信息(&S)...";
// %1 the Chromium version.
inline constexpr QStringView AboutEngine = u"浏览器内核：Chromium %1";
// The Windows build made without a web view.
inline constexpr QStringView AboutNoWebView = u"浏览器内核：无（此版本没有网页视图）";
inline constexpr QStringView WebScheme = u"http://";

} // namespace qqf::texts::about
