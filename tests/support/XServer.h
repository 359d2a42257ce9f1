#pragma once
// An X server of the test's own (Xvfb, no window manager) on a display number it picks itself,
// alive as long as the object. It resets whenever its last client leaves, as a plain xvfb-run's
// does.
#include <string>

#include <sys/types.h>

namespace zztest {

class XServer {
public:
    explicit XServer(const std::string& screen);  // "WxHxD"
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return m_display; }  // ":N"; empty when it did not come up

private:
    pid_t m_pid = -1;
    std::string m_display;
};

}  // namespace zztest
