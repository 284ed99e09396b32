/*
 * Generates a reproducible line-test device log for the monitor benchmarks. After an opening
 * command and its OK, a seeded loop appends frames until the requested size is reached. About 45
 * in 100 frames are value frames with a random number, and the rest come from a fixed list. Each
 * frame ends with CR LF, and a few are followed by a +CSQ line. `frames` counts only frames, not
 * the opening or the +CSQ lines.
 */
#include "DeviceLog.h"

#include <array>
#include <random>
#include <string_view>

namespace monitor::bench {
namespace {

// Indexed by p % 40 with p from 45 to 99. Entries 5 to 19 are hit by two values of p each (45–59
// and 85–99), while entries 0 to 4 and 20 to 39 are hit by one each.
constexpr std::array<std::string_view, 40> FixedFrames{"ZEL> LINE 1 <ZEL",
                                                       "ZEL> LINE 2 <ZEL",
                                                       "ZEL> LINE 3 <ZEL",
                                                       "ZEL> LINE OFF <ZEL",
                                                       "ZEL> COMMUTATOR: OFF <ZEL",
                                                       "ZEL> COMMUTATOR: SELECT *A_and_B* <ZEL",
                                                       "ZEL> COMMUTATOR: SELECT *A_and_ground* <ZEL",
                                                       "ZEL> COMMUTATOR: SELECT *B_and_ground* <ZEL",
                                                       "ZEL> COMMUTATOR: SELECT *A+B_and_ground* <ZEL",
                                                       "ZEL> COMMUTATOR: SELECT *short circuit A+B+ground* <ZEL",
                                                       "ZEL> MODE EXTERNAL DEVICE <ZEL",
                                                       "ZEL> MODE METER VOLTAGE <ZEL",
                                                       "ZEL> MODE METER INSULATION RESISTANCE <ZEL",
                                                       "ZEL> MODE GENERATOR ON <ZEL",
                                                       "ZEL> MODE METER RESISTANCE <ZEL",
                                                       "ZEL> MODE CMD_37 <ZEL",
                                                       "ZEL> MODE METER C_L <ZEL",
                                                       "ZEL> MODE METER K_ASSIM FIND<ZEL",
                                                       "ZEL> MODE CMD_47 <ZEL",
                                                       "ZEL> CONNECT ON <ZEL",
                                                       "ZEL> CONNECT OFF <ZEL",
                                                       "ZEL> Timer_Isol_Met_Start <ZEL",
                                                       "ZEL> Timer_Isol_Met_Stop <ZEL",
                                                       "ZEL> Timer_U_Met_Start <ZEL",
                                                       "ZEL> Timer_U_Met_Stop <ZEL",
                                                       "ZEL> Timer_C_Find_Start <ZEL",
                                                       "ZEL> SimpleReset <ZEL",
                                                       "ZEL> DT_HANG <ZEL",
                                                       "ZEL> I2C not enabled <ZEL",
                                                       "ZEL> DTMF: 1234 <ZEL",
                                                       "ZEL> Ue > 60 V <ZEL",
                                                       "ZEL> Velmo_ZEL_1.08a <ZEL",
                                                       "ZEL> VERSION_ATMEGA = 2.15 <ZEL",
                                                       "ZEL> VERSION_HARD_ZEL = 1.00 <ZEL",
                                                       "ZEL> F1_GEN=1020 Hz T_Gen1=200 ms P_Gen1=200 ms <ZEL",
                                                       "ZEL> F2_GEN=2188 Hz T_Gen2=200 ms P_Gen2=200 ms <ZEL",
                                                       "ZEL> SIM NOT FIND OR NOT REGISTRY <ZEL",
                                                       "ZEL> Timer_FindBreak_Start <ZEL",
                                                       "ZEL> MODE METER DISTANCE FIND<ZEL",
                                                       "ZEL> Timer_Resist_Met_Start <ZEL"};

std::string valueFrame(std::mt19937& rng) {
    // Each of the ten forms is a tenth of the value frames, about 4.5% of all frames.
    std::uniform_int_distribution<int> kind(0, 9), number(0, 99999);
    // The number is drawn before the kind, so the draw order per value frame is fixed.
    const int v = number(rng);
    const std::string n = std::to_string(v);
    // Formats as v/100, a dot, then v%100 without padding: 12345 gives "123.45" and 1205 gives
    // "12.5".
    const std::string r = std::to_string(v / 100) + "." + std::to_string(v % 100);
    switch (kind(rng)) {
    case 0:
        return "ZEL> Rx = " + r + " kOm ATTENTION <ZEL";
    case 1:
        return "ZEL> LOOP_Rx = " + r + " kOm <ZEL";
    case 2:
        return "ZEL> U = " + r + " V ALARM <ZEL";
    case 3:
        return "ZEL> C = " + n + " nF <ZEL";
    case 4:
        return "ZEL> Cp = " + n + " nFkm <ZEL";
    case 5:
        // Percentages run from 0 to 99.
        return "ZEL> K_ASIMM = " + std::to_string(v % 100) + " prc <ZEL";
    case 6:
        return "ZEL> L = " + n + " m <ZEL";
    case 7:
        return "ZEL> CMD_37_K_ASIMM = " + std::to_string(v % 100) + " prc <ZEL";
    case 8:
        return "ZEL> CMD_37_dRaRb = -" + r + " kOm <ZEL";
    default:
        // The level runs from -50 to -113.
        return "ZEL> GSM_Signal_Level = -" + std::to_string(50 + v % 64) + " <ZEL";
    }
}

} // namespace

DeviceLog MakeDeviceLog(std::size_t approximateBytes) {
    // A fixed seed makes the same size give the same bytes on every run.
    std::mt19937 rng(20140410);
    std::uniform_int_distribution<int> pick(0, 99);
    DeviceLog log;
    // The loop checks the size only before each frame, so the log overshoots by at most one frame
    // and its ending; the extra reserve allows for that.
    log.bytes.reserve(approximateBytes + 128);
    log.bytes += "AT@02\r\r\nOK\r\n";
    while (log.bytes.size() < approximateBytes) {
        // Values of p below 45 give a value frame; 45 to 99 pick a fixed frame.
        const int p = pick(rng);
        if (p < 45)
            log.bytes += valueFrame(rng);
        else
            log.bytes += FixedFrames[static_cast<std::size_t>(p) % FixedFrames.size()];
        ++log.frames;
        // p of 0, 17, 34, 51, 68 or 85, six values in 100, add a +CSQ line after the frame. The
        // first three follow value frames and the last three follow fixed entries 11, 28 and 5.
        log.bytes += p % 17 == 0 ? "\r\n+CSQ: 17,0\r\n" : "\r\n";
    }
    return log;
}

} // namespace monitor::bench
