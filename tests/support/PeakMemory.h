#pragma once
// The most memory the process has held since the mark, beyond what it held
// at the mark: the kernel's peak of resident memory, reset at the mark. It
// counts what any allocator takes (decoders' own included), under the
// sanitizers too.
#include <QtGlobal>

#include <fstream>
#include <string>

class PeakMemory {
public:
    PeakMemory()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_at = statusBytes("VmRSS:");
    }
    qint64 growth() const { return statusBytes("VmHWM:") - m_at; }

private:
    static qint64 statusBytes(const std::string& field)
    {
        std::ifstream status("/proc/self/status");
        std::string word;
        while (status >> word)
            if (word == field) {
                qint64 kilobytes = 0;
                status >> kilobytes;
                return kilobytes * 1024;
            }
        return 0;
    }
    qint64 m_at = 0;
};
