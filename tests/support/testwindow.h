#pragma once

#include "tests/support/fakedesktop.h"
#include "tests/support/tempappfolders.h"
#include "tests/support/testlog.h"

#include <QTemporaryDir>

#include <memory>

namespace qqf {
class Desktop;
class Form1;
class MessageBox;
} // namespace qqf

namespace qqf::test {

// The main window on a stand-in host: the program's folder is a temporary
// folder of its own, the desktop only logs what it is asked (unless another
// one is given), and the mail service's front page is handed in, and the
// message boxes where given (the window's own modal boxes otherwise).
class TestWindow final
{
public:
    explicit TestWindow(const QString &mailHomeUrl, MessageBox *messages = nullptr,
                        Desktop *desktop = nullptr);
    ~TestWindow();
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;

    Form1 &form() const { return *m_form; }
    // The program's folder.
    QString folder() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

    // What the stand-in desktop was asked, in order.
    Log log;

private:
    QTemporaryDir m_dir;
    TempAppFolders m_folders;
    FakeDesktop m_fakeDesktop;
    std::unique_ptr<Form1> m_form;
};

} // namespace qqf::test
