#pragma once

#include <string>
#include <vector>

namespace qqf::test {

// The arguments of a test's QApplication: the test's own, then Chromium's
// switch that leads every host name (mail.qq.com, wx.mail.qq.com, …) to the
// stand-in on the loopback address. Qt WebEngine takes Chromium's switches
// from the application's arguments after --webEngineArgs (its environment
// variable splits them at spaces); QTest::qExec gets the test's own alone.
//
//     qqf::test::StandInHostArguments arguments(argc, argv);
//     QApplication app(arguments.count(), arguments.values());
class StandInHostArguments
{
public:
    StandInHostArguments(int argc, char **argv) : m_arguments(argv, argv + argc)
    {
        m_arguments.push_back(m_marker.data());
        m_arguments.push_back(m_rules.data());
        m_count = int(m_arguments.size());
        m_arguments.push_back(nullptr);
    }
    StandInHostArguments(const StandInHostArguments &) = delete;
    StandInHostArguments &operator=(const StandInHostArguments &) = delete;

    // QApplication keeps a reference to the count: this object must outlive it.
    int &count() { return m_count; }
    char **values() { return m_arguments.data(); }

private:
    std::string m_marker { "--webEngineArgs" };
    std::string m_rules { "--host-resolver-rules=MAP * 127.0.0.1" };
    std::vector<char *> m_arguments;
    int m_count = 0;
};

} // namespace qqf::test
