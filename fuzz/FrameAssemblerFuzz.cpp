// The frame assembler of the file transfer, fed bytes from the far end in deliveries of every
// size. Checked: it never holds more than a frame's room; a completed frame is exactly the
// bytes that arrived since it began, opened by an opening tag and closed by its type's closing
// tag at the end of what had arrived; after a frame or a drop nothing of it stays held.
#include "fuzz/FuzzSupport.h"
#include "transfer/FrameAssembler.h"

#include <algorithm>
#include <string>

namespace {

using namespace transfer;

bool startsWithOpeningTag(std::span<const std::uint8_t> bytes) {
    return std::any_of(frame::TestOrder.begin(), frame::TestOrder.end(),
                       [&](frame::Type t) { return frame::tagAt(bytes, 0, frame::openingTag(t)); });
}

class CheckingSink final : public FrameSink {
public:
    FrameAssembler* assembler = nullptr;
    std::string shadow; // what arrived since the assembler was last empty
    bool anyOpenBefore = false;
    bool openedHere = false; // the frame now held began with an opening tag seen by the assembler

    void frameOpened(frame::Type type) override {
        FUZZ_CHECK(!anyOpenBefore);
        FUZZ_CHECK(frame::tagAt(asBytes(shadow), 0, frame::openingTag(type)));
        openedHere = true;
    }
    void frameComplete(frame::Type type, std::span<const std::uint8_t> bytes) override {
        FUZZ_CHECK(bytes.size() <= frame::MaxFrameSize);
        FUZZ_CHECK(bytes.size() >= 2 * frame::TagSize);
        // A frame begun here starts with its opening tag. After a time-out emptied the buffer
        // and left another type's flag set, what follows counts as that open frame.
        if (openedHere)
            FUZZ_CHECK(startsWithOpeningTag(bytes));
        FUZZ_CHECK(frame::tagAt(bytes, bytes.size() - frame::TagSize, frame::closingTag(type)));
        FUZZ_CHECK(bytes.size() <= shadow.size());
        FUZZ_CHECK(std::equal(bytes.begin(), bytes.end(), shadow.begin(),
                              [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); }));
        FUZZ_CHECK(!assembler->isOpen(type));
        shadow.erase(0, bytes.size());
        FUZZ_CHECK(assembler->length() == shadow.size());
        openedHere = false;
    }
    void frameDropped() override {
        FUZZ_CHECK(assembler->length() == 0);
        FUZZ_CHECK(!assembler->anyOpen());
        dropped = true;
    }
    bool dropped = false;

    static std::span<const std::uint8_t> asBytes(const std::string& s) {
        return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    CheckingSink sink;
    FrameAssembler assembler(sink);
    sink.assembler = &assembler;
    while (!in.empty()) {
        const std::uint8_t op = in.byte();
        if (op >= 0xFD) {
            if (op == 0xFF) { // the receiver's time-out: ClearFrame, its two flags cleared
                assembler.clear();
                assembler.setOpen(frame::Type::Announcement, false);
                assembler.setOpen(frame::Type::DataPacket, false);
            } else if (op == 0xFE) { // the sender's time-outs with part of an answer held
                if (assembler.length() > 0) {
                    assembler.clear();
                    assembler.setOpen(frame::Type::Answer, false);
                    assembler.setOpen(frame::Type::PacketAck, false);
                }
            } else { // entering the file-transfer tab
                assembler.reset();
            }
            if (assembler.length() == 0) {
                sink.shadow.clear();
                sink.openedHere = false;
            }
            continue;
        }
        // Small deliveries as they come from a port; long ones to reach and pass a frame's room.
        std::size_t length = op & 0x7F;
        if (op == 0xFC) // more than a frame's room in one delivery
            length = frame::MaxFrameSize + in.byte();
        else if (op & 0x80)
            length = (length << 8 | in.byte()) + 1;
        const std::string_view piece = in.take(length);
        if (piece.empty())
            break;
        sink.anyOpenBefore = assembler.anyOpen();
        sink.dropped = false;
        const std::size_t heldBefore = assembler.length();
        FUZZ_CHECK(heldBefore == sink.shadow.size());
        if (heldBefore + piece.size() > frame::MaxFrameSize) {
            // An overflowing delivery drops what is held; only its tail can end a frame.
            sink.shadow.clear();
            sink.openedHere = false;
            sink.shadow.append(piece.substr(piece.size() - std::min(piece.size(), frame::MaxFrameSize)));
        } else {
            sink.shadow.append(piece);
        }
        assembler.feed(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
        FUZZ_CHECK(sink.dropped == (heldBefore > 0 && heldBefore + piece.size() > frame::MaxFrameSize));
        FUZZ_CHECK(assembler.length() <= frame::MaxFrameSize);
        if (assembler.length() == 0) {
            sink.shadow.clear(); // bytes that began no frame are discarded
            sink.openedHere = false;
        }
        FUZZ_CHECK(assembler.length() == sink.shadow.size());
        // Whatever stays held while a frame is open begins with that frame's opening tag.
        if (assembler.anyOpen() && assembler.length() >= frame::TagSize && !sink.anyOpenBefore)
            FUZZ_CHECK(startsWithOpeningTag(CheckingSink::asBytes(sink.shadow)));
        if (!assembler.anyOpen())
            FUZZ_CHECK(assembler.length() < frame::TagSize);
    }
    return 0;
}
