// The table of the window "Анализ обмена": one line per analysed row, oldest first, with the
// time, the command (or the unsolicited marker), the result, the duration and the first line of
// the decoding. Decodings are made when a cell is first shown or filtered, and kept until the
// row changes. Rows are brought up to date from the analyser's changes; rows the analyser
// dropped go from the top.
//
// GUI thread only.
#pragma once

#include "analyser/Row.h"
#include "analyser/ui/RowText.h"

#include <QAbstractTableModel>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace analyser_ui {

// What the filter above the table asks for.
struct RowFilter {
    QString text; // found in any cell or raw line, case aside
    bool onlyErrors = false;
    bool hideUnsolicited = false;
};

class ExchangeTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Time, Command, Result, Duration, Meaning, ColumnCount };

    explicit ExchangeTableModel(QObject* parent = nullptr);

    void setTimeScale(const TimeScale& scale) { time_ = scale; }
    const TimeScale& timeScale() const { return time_; }

    // Every row anew.
    void reset(const std::deque<analyser::Row>& rows);
    // Rows below `firstKeptId` go; `changes` (in id order) update rows shown or are added.
    void apply(std::vector<analyser::Row> changes, std::uint64_t firstKeptId);

    const analyser::Row& row(int index) const { return entries_[static_cast<std::size_t>(index)].row; }
    // The row's whole decoding and the cells' texts.
    const std::string& decodingOf(int index) const;
    QString cell(int index, int column) const;
    bool matches(int index, const RowFilter& filter) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    struct Entry {
        analyser::Row row;
        mutable std::optional<std::string> decoding;
    };
    int indexOf(std::uint64_t id) const; // -1 when not shown

    std::deque<Entry> entries_;
    TimeScale time_;
};

} // namespace analyser_ui
