// The frame assembler of the file transfer, fed bytes from the far end in deliveries of every
// size. Checked: it never holds more than a frame's room; a completed frame is exactly the
// bytes that arrived since it began, opened by an opening tag and closed by its type's closing
// tag; after a frame or a drop nothing of it stays held, and held bytes belong to an open
// frame or are fewer than a tag.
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
    std::string shadow;      // what arrived since the assembler was last empty
    bool shadowKnown = true; // false from a drop until the assembler is empty again
    bool openedHere = false; // the frame now held began with an opening tag seen by the assembler

    void frameOpened(frame::Type type) override {
        FUZZ_CHECK(assembler->isOpen(type));
        if (shadowKnown)
            FUZZ_CHECK(frame::tagAt(asBytes(shadow), 0, frame::openingTag(type)));
        openedHere = true;
    }
    void frameComplete(frame::Type type, std::span<const std::uint8_t> bytes) override {
        FUZZ_CHECK(bytes.size() <= frame::MaxFrameSize);
        // A frame begun here starts with its opening tag. After a time-out emptied the buffer
        // and left another type's flag set, what follows counts as that open frame, down to a
        // lone closing tag.
        FUZZ_CHECK(bytes.size() >= frame::TagSize);
        if (openedHere) {
            FUZZ_CHECK(bytes.size() >= 2 * frame::TagSize);
            FUZZ_CHECK(startsWithOpeningTag(bytes));
        }
        FUZZ_CHECK(frame::tagAt(bytes, bytes.size() - frame::TagSize, frame::closingTag(type)));
        FUZZ_CHECK(!assembler->isOpen(type));
        FUZZ_CHECK(assembler->length() == 0);
        if (shadowKnown) {
            // Exactly the bytes that arrived since the frame began, in order.
            FUZZ_CHECK(bytes.size() <= shadow.size());
            FUZZ_CHECK(std::equal(bytes.begin(), bytes.end(), shadow.begin(),
                                  [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); }));
            shadow.erase(0, bytes.size());
        }
        openedHere = false;
    }
    void frameDropped() override {
        FUZZ_CHECK(assembler->length() == 0);
        shadowKnown = false;
        openedHere = false;
    }

    void emptied() {
        shadow.clear();
        shadowKnown = true;
        openedHere = false;
    }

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
            if (assembler.length() == 0)
                sink.emptied();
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
        // Past a frame's room the assembler keeps what it can use; what exactly is its choice.
        if (assembler.length() + piece.size() > frame::MaxFrameSize)
            sink.shadowKnown = false;
        if (sink.shadowKnown)
            sink.shadow.append(piece);
        assembler.feed(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
        FUZZ_CHECK(assembler.length() <= frame::MaxFrameSize);
        if (assembler.length() == 0)
            sink.emptied(); // bytes that began no frame are discarded
        else if (sink.shadowKnown)
            FUZZ_CHECK(assembler.length() == sink.shadow.size());
        // Held bytes either belong to an open frame or are too few to hold a tag.
        if (!assembler.anyOpen())
            FUZZ_CHECK(assembler.length() < frame::TagSize);
    }
    return 0;
}
