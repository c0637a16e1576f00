#pragma once

#include <QString>
#include <QWebEngineScript>

namespace qqf {

// Which frame of the page the user last worked in: the one they last clicked
// or typed in (the Tab key, which only passes through, does not count). The
// page's own focus is not enough to know it: tabbing out of the page to the
// window's buttons leaves no frame focused, and a page may move the focus by
// script. A script in an isolated world, which page scripts can neither see
// nor change, keeps the frame in the top document's world.
namespace workedframe {

// The script to add to a page's scripts; it runs in every frame.
QWebEngineScript Script();
// Run in the same world in the top document: gives the focus back to that
// frame, if it is still there, and answers true; false when there is none.
QString FocusScript();

} // namespace workedframe

} // namespace qqf
