// The message service: format, storage, listing, reading, deleting, sending, indications of
// new messages, the service centre and the character set.
#include "CommandHandlers.h"
#include "MessageStore.h"
#include "MessageText.h"
#include "TextCodec.h"

#include <array>

namespace modemsim::commands {

namespace {

using Memory = MessageStore::Memory;

// Text mode is +CMGF=1; any other value counts as PDU mode.
bool textMode(const CommandContext& ctx) {
    return ctx.profile.smsTextMode == 1;
}

// The error is +CMS 305 in text mode and 304 in PDU mode, so it matches the parameter syntax in
// use.
ModemError parameterError(const CommandContext& ctx) {
    return textMode(ctx) ? cms::InvalidTextParameter : cms::InvalidPduParameter;
}

// Text mode quotes the status name, and PDU mode prints its number.
std::string statusField(MessageStatus status, bool text) {
    return text ? "\"" + std::string(statusText(status)) + "\"" : std::to_string(static_cast<int>(status));
}

// Gives "used,total" for one memory, as +CPMS prints it.
std::string memoryCounts(const MessageStore& store, Memory memory) {
    return std::to_string(store.used(memory)) + "," + std::to_string(store.total(memory));
}

// The statuses +CMGL lists: one, or all of them ("ALL", 4; an empty inner value). Nothing
// when the parameter is not one of them.
using Listed = std::optional<std::optional<MessageStatus>>;

// With no argument, text mode lists "REC UNREAD" and PDU mode lists 0. A value that is unquoted,
// an unknown name or outside 0..4 yields nothing, which listMessages reports as a parameter error.
// The values 0..3 are cast straight to MessageStatus.
Listed listedStatus(std::string_view args, bool text) {
    const std::optional<MessageStatus> all;
    if (text) {
        auto quoted = args.empty() ? std::optional<std::string>("REC UNREAD") : unquote(args);
        if (!quoted)
            return std::nullopt;
        if (*quoted == "ALL")
            return Listed(all);
        auto status = statusFromText(*quoted);
        return status ? Listed(status) : Listed();
    }
    auto n = args.empty() ? std::optional<long>(0) : numberIn(args, 0, 4);
    if (!n)
        return std::nullopt;
    return *n == 4 ? Listed(all) : Listed(static_cast<MessageStatus>(*n));
}

// deleteMessage handles flag 0 itself, so the default case here serves flag 4 and deletes
// everything.
bool deletes(MessageStatus status, long flag) {
    switch (flag) {
    case 1:
        return status == MessageStatus::ReceivedRead;
    case 2:
        return status == MessageStatus::ReceivedRead || status == MessageStatus::StoredSent;
    case 3:
        return status != MessageStatus::ReceivedUnread;
    default:
        return true;
    }
}

} // namespace

bool messageFormat(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    switch (form) {
    case Form::Read:
        out.info.push_back("+CMGF: " + std::to_string(ctx.profile.smsTextMode));
        return true;
    case Form::Test:
        out.info.push_back("+CMGF: (0,1)");
        return true;
    case Form::Set:
        if (auto mode = numberIn(args, 0, 1)) {
            ctx.profile.smsTextMode = static_cast<int>(*mode);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Text mode: +CMGS="<da>"[,<toda>]; PDU mode: +CMGS=<length of the TPDU>. The text or PDU
// follows the "> " prompt.
bool sendMessage(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    if (form == Form::Test)
        return true;
    if (form != Form::Set)
        return false;
    auto params = splitParameters(args);
    if (textMode(ctx)) {
        auto number = unquote(params[0]);
        if (!number || params.size() > 2)
            return false;
        // The destination is decoded from the current +CSCS character set and passed on as UTF-8
        // in out.argument for the prompt stage.
        auto destination = textFromTerminal(*number, ctx.profile.charset);
        if (!destination || destination->empty()) {
            out.fail(cms::InvalidTextParameter);
            return true;
        }
        out.argument = toUtf8(*destination);
    } else {
        // PDU mode takes only the TPDU length, 7..164. Anything else gives a +CMS 304 error in
        // place of the prompt.
        if (params.size() != 1 || !numberIn(params[0], 7, 164)) {
            out.fail(cms::InvalidPduParameter);
            return true;
        }
        out.argument = params[0];
    }
    // The handler asks for the "> " prompt and clears the final result; the message body arrives
    // after the prompt.
    out.action = Action::SmsPrompt;
    out.result.reset();
    return true;
}

// +CPMS=<mem1>[,<mem2>[,<mem3>]] with "SM" or "ME".
bool messageStorage(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    auto& store = ctx.messages;
    switch (form) {
    case Form::Read: {
        std::string line = "+CPMS: ";
        // Read prints each selected memory's quoted name followed by its used and total counts.
        for (std::size_t i = 0; i < store.selected.size(); ++i)
            line += (i ? ",\"" : "\"") + std::string(MessageStore::name(store.selected[i])) + "\"," +
                    memoryCounts(store, store.selected[i]);
        out.info.push_back(line);
        return true;
    }
    case Form::Test:
        out.info.push_back("+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")");
        return true;
    case Form::Set:
        break;
    default:
        return false;
    }
    auto params = splitParameters(args);
    if (params.size() > 3)
        return false;
    // The handler works on a copy, so a bad name part way through leaves the selection unchanged.
    // Positions left out keep their memory: +CPMS="ME" changes only the first.
    auto chosen = store.selected;
    for (std::size_t i = 0; i < params.size(); ++i) {
        auto name = unquote(params[i]);
        if (!name)
            return false;
        auto memory = MessageStore::fromName(*name);
        // An unquoted value is a syntax failure, but a quoted name that is not a known memory
        // gives +CMS 302.
        if (!memory) {
            out.fail(cms::OperationNotAllowed);
            return true;
        }
        chosen[i] = *memory;
    }
    store.selected = chosen;
    // The reply gives counts for all three positions, including any not named in the command.
    out.info.push_back("+CPMS: " + memoryCounts(store, chosen[0]) + "," + memoryCounts(store, chosen[1]) + "," +
                       memoryCounts(store, chosen[2]));
    return true;
}

bool listMessages(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    const bool text = textMode(ctx);
    if (form == Form::Test) {
        out.info.push_back(text ? "+CMGL: (\"REC UNREAD\",\"REC READ\",\"STO UNSENT\",\"STO SENT\",\"ALL\")"
                                : "+CMGL: (0-4)");
        return true;
    }
    if (form != Form::Set && form != Form::Execute)
        return false;
    auto wanted = listedStatus(args, text);
    if (!wanted) {
        out.fail(parameterError(ctx));
        return true;
    }
    auto& store = ctx.messages;
    // Only the first selected memory is listed.
    const Memory memory = store.selected[0];
    std::string lines;
    for (int index : store.indexes(memory)) {
        StoredMessage* message = store.find(memory, index);
        // An empty inner optional, which stands for ALL, lets every message through.
        if (*wanted && message->status != **wanted)
            continue;
        // Entries are joined with CRLF into one info item; when nothing matches, no info line is
        // added.
        lines += (lines.empty() ? "" : "\r\n") + std::string("+CMGL: ") + std::to_string(index) + "," +
                 statusField(message->status, text) + "," + messageBody(message->pdu, text, ctx.profile.charset);
        // The line has already been built with the old status, so it still shows REC UNREAD. A
        // later "REC UNREAD" listing skips this message.
        if (message->status == MessageStatus::ReceivedUnread)
            message->status = MessageStatus::ReceivedRead;
    }
    if (!lines.empty())
        out.info.push_back(lines);
    return true;
}

bool readMessage(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    if (form == Form::Test)
        return true;
    // Read and Execute both fail here, because only Set supplies an index.
    auto index = form == Form::Set ? numberIn(args, 0, 65535) : std::nullopt;
    if (!index)
        return false;
    const Memory memory = ctx.messages.selected[0];
    // A missing message gives +CMS 321 rather than a syntax failure.
    StoredMessage* message = ctx.messages.find(memory, static_cast<int>(*index));
    if (!message) {
        out.fail(cms::InvalidMemoryIndex);
        return true;
    }
    const bool text = textMode(ctx);
    out.info.push_back("+CMGR: " + statusField(message->status, text) + "," +
                       messageBody(message->pdu, text, ctx.profile.charset));
    // Reading marks an unread received message as read, after its line has been printed.
    if (message->status == MessageStatus::ReceivedUnread)
        message->status = MessageStatus::ReceivedRead;
    return true;
}

// +CMGD=<index>[,<delflag>]: 0 that message, 1 all read, 2 read and sent, 3 all but unread, 4 all.
bool deleteMessage(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    auto& store = ctx.messages;
    const Memory memory = store.selected[0];
    // Test lists the indexes in use; messages at 1 and 3 give "+CMGD: (1,3),(0-4)".
    if (form == Form::Test) {
        std::string used;
        for (int index : store.indexes(memory))
            used += (used.empty() ? "" : ",") + std::to_string(index);
        out.info.push_back("+CMGD: (" + used + "),(0-4)");
        return true;
    }
    if (form != Form::Set)
        return false;
    auto params = splitParameters(args);
    auto index = numberIn(params[0], 0, 65535);
    auto flag = params.size() > 1 ? numberIn(params[1], 0, 4) : std::optional<long>(0);
    if (!index || !flag || params.size() > 2)
        return false;
    if (*flag == 0) {
        // Only an index outside 1..total is refused with 321; any other index goes to erase.
        if (*index < 1 || *index > store.total(memory))
            out.fail(cms::InvalidMemoryIndex);
        else
            store.erase(memory, static_cast<int>(*index));
        return true;
    }
    // With a nonzero flag the parsed index is not used. Every message in the first selected memory
    // whose status the flag selects is erased.
    for (int i : store.indexes(memory))
        if (deletes(store.find(memory, i)->status, *flag))
            store.erase(memory, i);
    return true;
}

// +CNMI=<mode>[,<mt>[,<bm>[,<ds>[,<bfr>]]]]; a value left out keeps its setting.
bool newMessages(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    auto& cnmi = ctx.profile.newMessages;
    switch (form) {
    case Form::Read:
        out.info.push_back("+CNMI: " + std::to_string(cnmi[0]) + "," + std::to_string(cnmi[1]) + "," +
                           std::to_string(cnmi[2]) + "," + std::to_string(cnmi[3]) + "," + std::to_string(cnmi[4]));
        return true;
    case Form::Test:
        out.info.push_back("+CNMI: (0-3),(0-3),(0-3),(0-2),(0,1)");
        return true;
    case Form::Set:
        break;
    default:
        return false;
    }
    // The upper bound for each position in order: mode, mt and bm up to 3, ds up to 2, bfr up to
    // 1.
    constexpr std::array<long, 5> highest = {3, 3, 3, 2, 1};
    auto params = splitParameters(args);
    // mode is required, so an empty first parameter fails.
    if (params.size() > highest.size() || params[0].empty())
        return false;
    // The handler works on a copy, so any bad value leaves every setting unchanged. For example,
    // 2,1,0,0,0 with "+CNMI=1,,2" becomes 1,1,2,0,0.
    auto chosen = cnmi;
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (params[i].empty())
            continue;
        auto v = numberIn(params[i], 0, highest[i]);
        if (!v)
            return false;
        chosen[i] = static_cast<int>(*v);
    }
    cnmi = chosen;
    return true;
}

bool serviceCentre(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    auto& centre = ctx.profile.serviceCentre;
    switch (form) {
    case Form::Read:
        // The address type is derived rather than stored: 145 when the number starts with '+',
        // otherwise 129.
        out.info.push_back("+CSCA: \"" + centre + "\"," + (centre.starts_with('+') ? "145" : "129"));
        return true;
    case Form::Test:
        return true;
    case Form::Set: {
        auto params = splitParameters(args);
        auto number = unquote(params[0]);
        // The optional type is range-checked to 0..255 but not kept; Read derives it again from
        // the number.
        if (!number || params.size() > 2 || (params.size() == 2 && !numberIn(params[1], 0, 255)))
            return false;
        centre = *number;
        return true;
    }
    default:
        return false;
    }
}

bool messageService(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    auto& kept = ctx.profile.kept;
    switch (form) {
    case Form::Read: {
        // The service is kept as text under "+CSMS" in the kept map. Read prints the stored value,
        // or 0 before any Set, followed by ",1,1,1".
        auto it = kept.find("+CSMS");
        out.info.push_back("+CSMS: " + (it == kept.end() ? std::string("0") : it->second) + ",1,1,1");
        return true;
    }
    case Form::Test:
        out.info.push_back("+CSMS: (0,1)");
        return true;
    case Form::Set:
        if (auto service = numberIn(args, 0, 1)) {
            kept["+CSMS"] = std::to_string(*service);
            // A successful Set answers with the support triple before the final result.
            out.info.push_back("+CSMS: 1,1,1");
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool characterSet(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    switch (form) {
    case Form::Read:
        out.info.push_back("+CSCS: \"" + ctx.profile.charset + "\"");
        return true;
    case Form::Test:
        out.info.push_back("+CSCS: (\"GSM\",\"IRA\",\"UCS2\")");
        return true;
    case Form::Set: {
        auto name = unquote(args);
        // Only these three names, matched exactly and case-sensitively, are accepted, and the
        // chosen name is stored as given.
        if (!name || (*name != "GSM" && *name != "IRA" && *name != "UCS2"))
            return false;
        ctx.profile.charset = *name;
        return true;
    }
    default:
        return false;
    }
}

} // namespace modemsim::commands
