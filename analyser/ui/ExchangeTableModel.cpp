/*
 * Keeps a copy of the analyser's rows for the exchange table in ascending id order, each with a
 * decoding made only when first needed. reset copies every row. apply drops rows below the first
 * kept id, replaces changed rows in place and appends new ones, with the matching model signals.
 * cell, data and matches read the same entries, so the filter searches the texts the table shows.
 */
#include "analyser/ui/ExchangeTableModel.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

namespace analyser_ui {

using analyser::Row;
using analyser::RowType;

namespace {
// Unsolicited rows stand apart on a pale yellow ground; errors are written in dark red.
const QColor UnsolicitedGround(255, 248, 200);
const QColor ErrorText(170, 0, 0);
// Rows not yet finished are written in dark blue.
const QColor RunningText(0, 0, 160);
} // namespace

ExchangeTableModel::ExchangeTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// A full reset clears every cached decoding along with the rows.
void ExchangeTableModel::reset(const std::deque<Row>& rows) {
    beginResetModel();
    entries_.clear();
    for (const Row& r : rows)
        entries_.push_back({r, std::nullopt});
    endResetModel();
}

void ExchangeTableModel::apply(std::vector<Row> changes, std::uint64_t firstKeptId) {
    int gone = 0;
    // Entries are sorted by id, so the dropped ones form a prefix. Example: ids 5, 6, 7 with
    // firstKeptId 7 give gone = 2, and rows 0..1 are removed.
    while (gone < static_cast<int>(entries_.size()) && entries_[static_cast<std::size_t>(gone)].row.id < firstKeptId)
        ++gone;
    if (gone > 0) {
        beginRemoveRows({}, 0, gone - 1);
        entries_.erase(entries_.begin(), entries_.begin() + gone);
        endRemoveRows();
    }
    // With an empty table lastShown is 0. The split below stops at the first change above it, and
    // every change from there on is appended.
    const std::uint64_t lastShown = entries_.empty() ? 0 : entries_.back().row.id;
    auto fresh = changes.begin();
    while (fresh != changes.end() && fresh->id <= lastShown)
        ++fresh;
    for (auto it = changes.begin(); it != fresh; ++it) {
        const int at = indexOf(it->id);
        // An updated row that was just dropped, or was never shown, is skipped.
        if (at < 0)
            continue;
        Entry& entry = entries_[static_cast<std::size_t>(at)];
        entry.row = std::move(*it);
        // The row's text changed, so its cached decoding is rebuilt on next use.
        entry.decoding.reset();
        emit dataChanged(index(at, 0), index(at, ColumnCount - 1));
    }
    if (fresh != changes.end()) {
        const int first = static_cast<int>(entries_.size());
        // Example: with 3 entries and 2 new rows, rows 3..4 are inserted.
        beginInsertRows({}, first, first + static_cast<int>(changes.end() - fresh) - 1);
        for (auto it = fresh; it != changes.end(); ++it)
            entries_.push_back({std::move(*it), std::nullopt});
        endInsertRows();
    }
}

// The binary search relies on ascending ids; -1 means the id is not shown.
int ExchangeTableModel::indexOf(std::uint64_t id) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& e, std::uint64_t value) { return e.row.id < value; });
    return it != entries_.end() && it->row.id == id ? static_cast<int>(it - entries_.begin()) : -1;
}

const std::string& ExchangeTableModel::decodingOf(int index) const {
    const Entry& entry = entries_[static_cast<std::size_t>(index)];
    // The decoding is made once and kept until apply replaces the row or reset rebuilds the table.
    if (!entry.decoding)
        entry.decoding = decoding(entry.row);
    return *entry.decoding;
}

QString ExchangeTableModel::cell(int index, int column) const {
    const Row& r = row(index);
    switch (column) {
    case Time:
        return time_.timeOfDay(r.startMs);
    case Command:
        return commandCell(r);
    case Result:
        return resultCell(r);
    case Duration:
        return durationCell(r);
    case Meaning:
        return meaningCell(decodingOf(index));
    default:
        return {};
    }
}

bool ExchangeTableModel::matches(int index, const RowFilter& filter) const {
    const Row& r = row(index);
    // The type checks come before the text search, which is the costly part.
    if (filter.hideUnsolicited && r.type == RowType::Unsolicited)
        return false;
    if (filter.onlyErrors && !isError(r))
        return false;
    if (filter.text.isEmpty())
        return true;
    const auto found = [&filter](const QString& text) { return text.contains(filter.text, Qt::CaseInsensitive); };
    // The search starts at Command, so the time column is never searched.
    for (int column = Command; column < ColumnCount; ++column)
        if (found(cell(index, column)))
            return true;
    // The answer lines and then the full decoding are searched too, beyond what the cells show.
    if (std::any_of(r.lines.begin(), r.lines.end(), [&](const std::string& line) { return found(visibleText(line)); }))
        return true;
    return found(QString::fromUtf8(decodingOf(index)));
}

int ExchangeTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int ExchangeTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ExchangeTableModel::data(const QModelIndex& index, int role) const {
    // An index past the entries gives an empty value rather than touching entries_.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& r = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.row(), index.column());
    case Qt::BackgroundRole:
        return r.type == RowType::Unsolicited ? QVariant(QBrush(UnsolicitedGround)) : QVariant();
    case Qt::ForegroundRole:
        if (isError(r))
            return QBrush(ErrorText);
        // The error colour takes precedence over the running colour.
        return r.finished() ? QVariant() : QVariant(QBrush(RunningText));
    case Qt::TextAlignmentRole:
        return index.column() == Duration ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant ExchangeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Time:
        return QStringLiteral("Время");
    case Command:
        return QStringLiteral("Команда");
    case Result:
        return QStringLiteral("Результат");
    case Duration:
        return QStringLiteral("мс");
    case Meaning:
        return QStringLiteral("Расшифровка");
    default:
        return {};
    }
}

} // namespace analyser_ui
