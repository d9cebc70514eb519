#include "utilities/filexfer/sima_receive.h"

#include "utilities/filexfer/start_sounds.h"
#include "utilities/filexfer/xfer_settings.h"

#include "outside/beeper/beeper.h"
#include "outside/charmap/charmap.h"
#include "platform/core/format.h"

namespace olza::filexfer {

SimaReceiveRun::SimaReceiveRun(bool threeD, SerialPort& port) : m_threeD(threeD), m_port(port) {}

StepResult SimaReceiveRun::Step(std::u16string* state) {
    if (!m_line.Drain(m_port))
        return StepResult::kMore;
    const std::string_view line = m_line.line();
    StepResult r = StepResult::kMore;
    if (line.starts_with("G00,")) {
        SoundBeep(kReceiveStartSound, 0);
        m_count = 1;
    } else if (line.starts_with("A01,")) {
        *state = format(u"座標ﾃﾞｰﾀ受信中(%d)", m_count);
        // A point line cut by the buffer or without its fields would be stored wrong or lost
        // without a word: the run ends and says so.
        const auto p = m_line.cut() ? std::nullopt : ParseSimaPoint(line);
        if (!p)
            return StepResult::kFailed;
        WCHAR name[17] = {};
        CharmapCharToTChar(p->name.c_str(), name, 17);
        // A point the store refuses by its rules is passed over; it counts all the same. Files
        // that cannot be written end the run: every later point would be lost too.
        if (StoreReceivedPoint(kSima, m_threeD, {p->number, name, p->x, p->y, p->z}) ==
            Stored::kWriteFailed) {
            m_writeFailed = true;
            return StepResult::kFailed;
        }
        ++m_count;
    } else if (line.starts_with("G99,")) {
        r = StepResult::kDone;
        if (!m_bulk.finish()) {
            m_writeFailed = true;
            r = StepResult::kFailed;
        }
    }
    m_line.Clear();
    return r;
}

} // namespace olza::filexfer
