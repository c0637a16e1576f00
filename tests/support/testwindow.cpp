/*
 * Puts the main window together from a temporary folder and a desktop.
 */
#include "testwindow.h"

#include "app/main_window.h"

namespace qqf::test {

TestWindow::TestWindow(const QString &mailHomeUrl, MessageBox *messages, Desktop *desktop)
    : m_folders(m_dir.path()), m_fakeDesktop(log)
{
    m_form = std::make_unique<Form1>(desktop ? *desktop : m_fakeDesktop, m_folders, mailHomeUrl,
                                     messages);
}

// Form1 is complete here, and unique_ptr needs the complete type to delete it.
TestWindow::~TestWindow() = default;

} // namespace qqf::test
