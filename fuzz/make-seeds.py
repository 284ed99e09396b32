#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target (fuzz/corpus/<target>/) from the cases of the
test tables: frames of the transfer protocol, XMODEM replies, device frames, typed codes,
list, script, setting, mode list and command files. Run it from anywhere; it replaces the
seed-* files and leaves inputs the fuzzer added alone."""
import pathlib
import re
import struct

HERE = pathlib.Path(__file__).resolve().parent
TOP = HERE.parent
CORPUS = HERE / "corpus"


def cp(text):
    return text.encode("cp1251")


def write(target, seeds):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("seed-*"):
        old.unlink()
    for i, data in enumerate(seeds):
        (folder / f"seed-{i:02d}").write_bytes(data)


def field(text, width):
    return (text + b"\0" * width)[:width]


def announcement(name, size):
    return b"FNFN0" + field(name, 50) + field(str(size).encode(), 20) + b"FNFN1"


def packet(number, data):
    return b"DTDT0" + field(str(number).encode(), 10) + field(str(len(data)).encode(), 8) + data + b"DTDT1"


def ack(number):
    return b"DODO0" + field(str(number).encode(), 10) + b"DODO1"


ACCEPT = b"FOFO0RECEIVEOKFOFO1"
REFUSE = b"FOFO0RECEIVENOFOFO1"
REPORT_NAME = b"ERER0FILENAMEERER1"
REPORT_DATA = b"ERER0DATASENDERER1"


def deliveries(*pieces):
    """The frame assembler target's input: each piece as one delivery."""
    out = b""
    for piece in pieces:
        if piece == "receiver-timeout":
            out += b"\xff"
        elif piece == "sender-timeout":
            out += b"\xfe"
        elif piece == "reset":
            out += b"\xfd"
        elif 0 < len(piece) < 0x80:
            out += bytes([len(piece)]) + piece
        else:
            while piece:  # long deliveries up to 31744 bytes (0xFD-0xFF are other operations)
                part, piece = piece[:0x7C00], piece[0x7C00:]
                n = len(part) - 1
                out += bytes([0x80 | n >> 8, n & 0xFF]) + part
    return out


def frame_assembler():
    ann = announcement(b"report.bin", 40000)
    return [
        deliveries(ann[:100]),
        deliveries(ann[:4], ann[4:]),
        deliveries(*[ann[i:i + 1] for i in range(len(ann))]),
        deliveries(ACCEPT, REFUSE, ack(1), REPORT_NAME, REPORT_DATA),
        deliveries(packet(1, b"x")),
        deliveries(packet(1, bytes(range(256)) * 128)),
        deliveries(b"junk!", ACCEPT),
        deliveries(ack(1) + ack(2)[:7], ack(2)[7:]),
        deliveries(packet(1, b"a" * 100)[:60], "receiver-timeout", ACCEPT),
        deliveries(ACCEPT[:8], "sender-timeout", ACCEPT, "reset", ACCEPT[:3]),
        deliveries(b"DTDT0" + b"z" * 120, b"y" * 32760, ACCEPT),
        deliveries(packet(2, b"DTDT1data")[:28], packet(2, b"DTDT1data")[28:]),
        deliveries(ACCEPT[:7]) + b"\xfc\x13" + b"q" * 32796 + ACCEPT,
    ]


def receiver_header(size, name):
    return bytes([size >> 16 & 0xFF, size >> 8 & 0xFF, size & 0xFF, len(name)]) + name


def receiver_packet(how, fill=0x61, split=0, extra=b""):
    # op 3: a data packet; how: number choice (bits 0-1), length choice (bits 2-3), split (bit 4)
    return bytes([3, how]) + extra + bytes([fill, split >> 8, split & 0xFF])


def file_receiver():
    return [
        receiver_header(40000, b"report.bin") + receiver_packet(0) + receiver_packet(0, 0x62),
        receiver_header(1, b"one.bin") + receiver_packet(0),
        receiver_header(32768, b"full.bin") + receiver_packet(0) + receiver_packet(1),
        receiver_header(70000, b"three.bin") + receiver_packet(0) + receiver_packet(0x10, split=300)
        + bytes([4]) + receiver_packet(0) + receiver_packet(0),
        receiver_header(5, b"a.bin") + bytes([0, 20]) + packet(1, b"hello")[:21] + bytes([4])
        + bytes([0, 32]) + packet(1, b"hello"),
        receiver_header(40000, b"report.bin") + receiver_packet(0) + bytes([6, 0, 9]) + receiver_packet(0)
        + bytes([0xF7]),
        receiver_header(40000, b"..\\x/../evil.bin") + receiver_packet(0),
        receiver_header(65536, cp("отчет.bin")) + receiver_packet(0) + receiver_packet(4) + receiver_packet(0),
        receiver_header(40000, b"r.bin") + receiver_packet(8) + receiver_packet(12, extra=b"\x1c\x40"),
        receiver_header(0, b"empty.bin") + bytes([5, 0x10, 0]),
        # "Принять" pressed again mid-reception (0xE7), then "Отмена" (0xF7): two parts kept.
        receiver_header(40000, b"again.bin") + receiver_packet(0) + bytes([0xE7]) + receiver_packet(0)
        + bytes([0xF7]),
        # A file received whole, offered again (op 6) and received whole once more.
        receiver_header(5, b"twice.bin") + receiver_packet(0) + bytes([6, 0, 5, 0xE7]) + receiver_packet(0),
    ]


def file_sender():
    def header(size, seed=7):
        return bytes([size >> 16 & 0xFF, size >> 8 & 0xFF, size & 0xFF, seed])
    tick, accept, ack_last = b"\x05", b"\x02", b"\x03\x00"
    packet_timeout, answer_timeout = b"\x06", b"\x86"
    return [
        header(40000) + accept + tick + ack_last + tick + ack_last,
        header(1) + accept + tick + ack_last,
        header(32768) + accept + tick + ack_last + tick,
        header(40000) + answer_timeout * 5,
        header(40000) + accept + tick + packet_timeout * 5 + ack_last + tick,
        header(40000) + b"\x84" + b"\x04" + b"\x47",
        header(70000) + accept + tick + ack_last + b"\xc7" + b"\x87" + accept + tick + ack_last,
        header(40000) + accept + tick + b"\x00\x05DODO0" + b"\x03\x03\x01",
        header(0) + accept + tick,
        header(98305) + accept + (tick + ack_last) * 4,
    ]


def xmodem():
    def header(size, seed=3):
        return struct.pack(">H", size) + bytes([seed])
    ack, nak = b"\x00", b"\x01"
    return [
        header(300) + nak + ack * 4,
        header(128) + nak + ack + ack,
        header(1) + ack + nak + ack + ack,
        header(300) + nak + ack + nak + nak + ack + ack + ack,
        header(300) + b"\x02C" + b"\x06\x15\x06" + ack,
        header(38400) + nak + ack * 301,
        header(300) + ack + b"\x03" + ack + b"\x83" + ack,
        header(0) + nak + ack,
    ]


def device_frames():
    frames = set()
    for path in (TOP / "tests" / "monitor").glob("*.cpp"):
        for m in re.finditer(r'"((?:[^"\\]|\\.)*ZEL>(?:[^"\\]|\\.)*)"', path.read_text(encoding="utf-8")):
            text = m.group(1).replace('\\"', '"')
            if "\\" not in text:
                frames.add(text)
    return sorted(frames)


def device_log():
    frames = device_frames()
    seeds = []
    for i in range(0, len(frames), 12):
        raw = "\r\n".join(frames[i:i + 12]).encode("latin-1", "replace") + b"\r\n"
        out = b""
        for k in range(0, len(raw), 127):
            chunk = raw[k:k + 127]
            out += bytes([len(chunk)]) + chunk
        seeds.append(out)
    seeds.append(b"\x0cAT@02\r\nOK\r\nZE" + b"\x0fL> Line = 2 <ZEL")
    seeds.append(b"\x1fZEL> GSM_Signal_Level = 17 <ZEL")
    seeds.append(b"\x9fZEL> GSM_Signal_Level = 25 <ZEL")
    return seeds


def number_text():
    return [t.encode() for t in ["5", "+5", "-5", "007", "1520.5", "-0.25", "1e5", "1.5E-3", "+2.",
                                  ".5", "2147483647", "-2147483648", "2147483648", " 7", "7 ", "abc",
                                  "1,5", "inf", "3.4e38", "3.5e38", "+-5", ""]]


def command_translator():
    text = (TOP / "tests" / "monitor" / "CommandTranslatorTest.cpp").read_text(encoding="utf-8")
    codes = sorted(set(re.findall(r'Translation\{"([^"]*)"', text)))
    return [c.encode() for c in codes] + [b"*9821-5#", b"*03999999999999#", b"***44 12#"]


def codec():
    return [cp("Прием файла не завершен"), "Отмена".encode(), bytes(range(256)),
            b"\xff\xfe\xc0\x80", "ёЁ№€".encode(), b"plain ascii"]


def command_list():
    return [b"AT\r\nATI\r\nAT+CSQ\r\n", b"AT\nATI\n\nAT+CGMR", b"a\rb\r", b"x\r\n\r\ny",
            cp("AT+CMGS=\"тест\"\r\n"), b""]


def script_file():
    return [b"AT\r\nATI\r\n", b"AT\r\n\r\nATI", b"AT\rATI\n", b"AT\r\n\x1aATZ\r\n", b"\r\n\r\n",
            cp("AT+CMGS=\"привет\"\r\n")]


def auto_load():
    return [b"LoadATCommandList\r\nlist.atl\r\n\0AT\r\nATI\r\n",
            b"LoadATCommandList\r\nmissing.atl\r\n\0AT\r\n",
            b"NoLoadATCommandList\r\nNoFile\r\n\0AT\r\n",
            b"LoadATCommandList\nlist.atl\0x\n\ny",
            b"loadatcommandlist\r\nlist.atl\r\n\0AT",
            b"\0AT"]


MODES = ["Настрйки COM порта модема",
         "Режим работы модема с динамическими-глобальными адресами",
         "Режим работы модема со статичскими-локальными адрсами",
         "Режим работы модема через SMS сообщения",
         "Режим работы модем - интернет"]


def mode_list():
    return [b"".join(cp(m) + b"\r\n" for m in MODES),
            b"\n".join(cp(m) for m in MODES) + b"\nOther mode",
            cp(MODES[0].upper()) + b"\r\n" + cp(MODES[1] + " ") + b"\r\n\x1a" + cp(MODES[2])]


def command_file():
    def crlf(lines):
        return b"".join((cp(l) if isinstance(l, str) else l) + b"\r\n" for l in lines)
    worked = ["1", "Скорость порта", "10", "8", "AT+IPR", "1", "2", "9600", "115200",
              "Одна строка описания", "-----"]
    return [
        crlf(worked),
        crlf(["2", "X", "13", "10", "AT+X", "2", "2", "a", "b", "1", "c", "d1", "d2", "end",
              "Y", "6", "6", "AT+Y", "0", "end"]),
        crlf(["1", "X", "9", "7", "AT+X", "1", "1000000", "a", "b"]),
        crlf(["1", "X", "7", "5", "X", "0", "d", "end"]),
        crlf(["1", "X", "20", "18", "AT+X", "6", "1", "a", "1", "b", "1", "c", "1", "d", "1", "e", "1",
              "f", "g", "descr", "end"]),
        crlf(["0", "A", "2", "B", "2", "C", "0"]),
        crlf(["1"] + ["3"] * 40),
        crlf(["1", "X", "100", "5", "AT+X", "0", "d1", "d2"]),
    ]


def zel_ini():
    return [b"[TMainForm]\nCB_Port_Tag=ttyS0\nNormPos=@Point(10 20)\n[Ports]\nExtra=/dev/pts/3, /dev/pts/4\n",
            b"[TMainForm]\r\nCB_Port_Tag=\"ttyUSB0 \"\r\n",
            b"[TMainForm]\nCB_Port_Tag=@ByteArray(ttyS1)\nNormPos=garbage\n",
            b"[Ports]\nExtra=@Invalid()\n[TMainForm]\nCB_Port_Tag=\\x43f\\\\;comment\n"]


HAND_DELIVER = "07919799214365F7040B919700214365F70000425010214365210AE8329BFD4697D9EC37"


def answer_decoder():
    """A command line, then the answer lines; the same bytes are also tried as a PDU."""
    def exchange(command, *lines):
        return "\n".join((command,) + lines).encode("cp1251")
    return [
        exchange("AT+CSQ", "+CSQ: 14,99", "OK"),
        exchange("AT+CESQ", "+CESQ: 99,99,255,255,20,45", "OK"),
        exchange("AT+CREG?", "+CREG: 2,1,\"1A2B\",\"C3D4\",0", "OK"),
        exchange("", "+CREG: 1,\"1A2B\",\"01C3D4E5\",7"),
        exchange("AT+COPS=?", "+COPS: (2,\"Net One\",\"One\",\"25001\",7),,(0-4),(0-2)", "OK"),
        exchange("AT+CPIN?", "+CME ERROR: 10"),
        exchange("AT+CMGD=99", "+CMS ERROR: invalid memory index"),
        exchange("AT+CCLK?", "+CCLK: \"24/05/01,12:34:56+12\"", "OK"),
        exchange("AT+CBC", "+CBC: 0,87,4012", "OK"),
        exchange("AT+CMGR=1", "+CMGR: 1,,28", HAND_DELIVER, "OK"),
        exchange("AT+CMGL=4", "+CMGL: 1,1,,28", HAND_DELIVER, "+CMGL: 2,3,,8", "0001070B919700", "OK"),
        exchange("", "+CMT: \"+79001234567\",,\"24/05/01,12:34:56+12\"", "Привет"),
        exchange("AT+CMGL=\"ALL\"", "+CMGL: 1,\"REC READ\",\"002B0037\",\"\",\"24/05/01,12:34:56+12\"",
                 "041F0440", "OK"),
        exchange("", "+CUSD: 0,\"e8329bfd4697d9ec37\",15"),
        exchange("", "+CUSD: 1,\"0412043204350434\",72"),
        exchange("AT+CMGS=\"+79001234567\"", "Hello [world]\x1a"),
        exchange("AT+CMGS=18", "0011000B919700214365F70000A704F4F29C0E\x1a"),
        exchange("", "RING", "+CLIP: \"+79001234567\",145,,,,0", "NO CARRIER"),
        bytes.fromhex(HAND_DELIVER),
        bytes.fromhex("0006070B919700214365F742501021436521425010215301210046"),
    ]


def exchange(*steps, limits=0):
    """The exchange analyser target's input: a limits byte, then each step ('>' sent or '<'
    received, bytes, milliseconds after the step before) in pieces of up to 32 bytes."""
    out = bytes([limits])
    for direction, data, after in steps:
        data = cp(data) if isinstance(data, str) else data
        first = True
        while data:
            piece, data = data[:32], data[32:]
            op = (len(piece) - 1) << 1 | (1 if direction == "<" else 0)
            if first and after:
                out += bytes([op | 0x80, min(after // 100, 255)])
            else:
                out += bytes([op])
            out += piece
            first = False
    return out


def exchange_analyser():
    ok = "\r\nOK\r\n"
    send = 'AT+CMGS="+79161234567"'
    pdu = "0791974101000070040B919761214365F700004250100100000003C8341B"
    return [
        exchange((">", "AT\r", 0), ("<", "AT\r" + ok, 100)),
        exchange((">", "AT+CSQ\r", 0), ("<", "AT+CSQ\r\r\n+CSQ: 14,99\r\n\r\nRING\r\n" + ok, 200)),
        exchange((">", "AT+CREG?\r", 0),
                 ("<", '\r\n+CREG: 2,1,"1A2B","0000C3D4",7\r\n\r\n+CREG: 1,"1A2C","0000C3D5",7\r\n' + ok, 50)),
        exchange((">", "AT+CMGL=4\r", 0), ("<", "\r\n+CMGL: 1,1,,22\r\n" + pdu + "\r\n" + ok, 300),
                 ("<", "\r\n+CMT: ,22\r\n" + pdu + "\r\n", 5000)),
        exchange((">", send + "\r", 0), ("<", send + "\r\r\n> ", 100), (">", "Привет\x1a", 500),
                 ("<", "Привет\r\n+CMGS: 5\r\n" + ok, 3000)),
        exchange((">", send + "\rHel\x1b", 0), ("<", "\r\n> Hel\r\n", 100), (">", "AT\r", 200), ("<", ok, 300)),
        exchange((">", "ATV0\r", 0), ("<", "0\r", 10), (">", "ATD5551234\r", 100), ("<", "7\r2\r", 200),
                 (">", "ATV1\r", 300), ("<", "0\r", 310)),
        exchange((">", "ATD5551234\r", 0), ("<", "\r\nCONNECT 9600\r\n", 20000), ("<", "data\r\nOK\r\n", 100),
                 (">", "+++", 1000), ("<", ok, 1000), (">", "ATH\r", 100), ("<", ok, 100)),
        exchange((">", "AT+COPS=?\r", 0), ("<", "AT+COPS=?\r", 5), (">", "A/", 25500), ("<", ok, 25500)),
        exchange((">", "AT+CX\bSQ\r", 0), ("<", "AT+CX\b \bSQ\r" + ok, 100), limits=0x8A),
    ]


if __name__ == "__main__":
    write("frame_assembler", frame_assembler())
    write("file_receiver", file_receiver())
    write("file_sender", file_sender())
    write("xmodem", xmodem())
    write("codec", codec())
    write("device_log", device_log())
    write("number_text", number_text())
    write("command_translator", command_translator())
    write("zel_ini", zel_ini())
    write("command_list", command_list())
    write("script_file", script_file())
    write("auto_load", auto_load())
    write("mode_list", mode_list())
    write("command_file", command_file())
    write("answer_decoder", answer_decoder())
    write("exchange_analyser", exchange_analyser())
