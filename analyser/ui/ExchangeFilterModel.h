// The rows of the exchange table that pass the filter above it. GUI thread only.
#pragma once

#include "analyser/ui/ExchangeTableModel.h"

#include <QSortFilterProxyModel>

namespace analyser_ui {

class ExchangeFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit ExchangeFilterModel(ExchangeTableModel& rows, QObject* parent = nullptr);

    void setFilter(const RowFilter& filter);
    const RowFilter& filter() const { return filter_; }

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    ExchangeTableModel& rows_;
    RowFilter filter_;
};

} // namespace analyser_ui
