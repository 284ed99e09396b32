#include "analyser/ui/ExchangeFilterModel.h"

namespace analyser_ui {

ExchangeFilterModel::ExchangeFilterModel(ExchangeTableModel& rows, QObject* parent)
    : QSortFilterProxyModel(parent), rows_(rows) {
    setSourceModel(&rows_);
    // A row that changes (its result came) is looked at again.
    setDynamicSortFilter(true);
}

void ExchangeFilterModel::setFilter(const RowFilter& filter) {
    filter_ = filter;
    invalidateFilter();
}

bool ExchangeFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    return !sourceParent.isValid() && rows_.matches(sourceRow, filter_);
}

} // namespace analyser_ui
