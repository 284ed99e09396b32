/*
 * Builds the exchange analysis window: a filter row, a table that shows the part's
 * ExchangeTableModel through the ExchangeFilterModel proxy, a detail pane beside the signal chart,
 * and a status line. Typing in the filter restarts a single-shot timer, so the filter runs after
 * 150 ms of quiet, while the checkboxes filter at once. The part reports its refreshes through
 * onRefreshed, and the window answers by scrolling, repainting the chart and rewriting the status.
 * Show and hide events tell the part whether the window is visible. Export writes the rows the
 * proxy shows, in their shown order, to a CSV file whose path comes from the part's chooser.
 */
#include "analyser/ui/FormExchange.h"

#include "analyser/ui/ExchangeCsv.h"
#include "analyser/ui/ExchangePart.h"
#include "analyser/ui/SignalChart.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace analyser_ui {

namespace {
// Sets the object name and returns the same widget, so each control is created and named in one
// expression and can be found by name.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
// How many milliseconds of quiet after the last keystroke pass before the text filter is applied.
constexpr int FilterDelayMs = 150;
// The starting query period in seconds, which lies inside the spin box's range of 2 to 3600.
constexpr int DefaultQuerySeconds = 10;
} // namespace

TFormExchange::TFormExchange(ExchangePart& part, QWidget* parent)
    : QWidget(parent, Qt::Window), part_(part), filtered_(part.table()) {
    setObjectName(QStringLiteral("FormExchange"));
    setWindowTitle(Title);
    build();
    // This must come after build(), because every connection uses widget and timer pointers that
    // build() assigns and that are null until then.
    connectControls();
    resize(980, 640);
}

void TFormExchange::build() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFilterRow());
    TableExchanges = named(new QTableView(this), "TableExchanges");
    TableExchanges->setModel(&filtered_);
    TableExchanges->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableExchanges->setSelectionMode(QAbstractItemView::SingleSelection);
    TableExchanges->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableExchanges->verticalHeader()->hide();
    // Each row is one font line plus 4 pixels high, which keeps rows compact now that word wrap is
    // off.
    TableExchanges->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    TableExchanges->setWordWrap(false);
    QHeaderView* header = TableExchanges->horizontalHeader();
    // Column widths are counted in digit widths, so they scale with the font. For example, if '0'
    // is 7 px wide, the time column is 98 px, room for the 12 characters of "hh:mm:ss.zzz".
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    header->resizeSection(ExchangeTableModel::Time, digit * 14);
    header->resizeSection(ExchangeTableModel::Command, digit * 26);
    header->resizeSection(ExchangeTableModel::Result, digit * 22);
    header->resizeSection(ExchangeTableModel::Duration, digit * 8);
    // The meaning column is the last one, so it takes whatever width is left.
    header->setStretchLastSection(true);

    auto* split = named(new QSplitter(Qt::Vertical, this), "SplitterExchange");
    split->addWidget(TableExchanges);
    split->addWidget(buildLowerPane());
    // When the window grows, the table gets 3 parts of the extra height and the lower pane 2.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    LabelStatus = named(new QLabel(this), "LabelStatus");
    layout->addWidget(LabelStatus);
    // The timer is created here, before connectControls() runs, so the filter's textChanged signal
    // has a target to connect to.
    filterDelay_ = new QTimer(this);
    filterDelay_->setSingleShot(true);
    filterDelay_->setInterval(FilterDelayMs);
    // Fills the status line now, before the part reports any refresh.
    showStatus();
}

QWidget* TFormExchange::buildFilterRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Фильтр:"), row));
    EditFilter = named(new QLineEdit(row), "EditFilter");
    EditFilter->setPlaceholderText(QStringLiteral("текст в команде, ответе или расшифровке"));
    EditFilter->setClearButtonEnabled(true);
    layout->addWidget(EditFilter, 1);
    CheckBoxErrors = named(new QCheckBox(QStringLiteral("только ошибки"), row), "CheckBoxErrors");
    layout->addWidget(CheckBoxErrors);
    CheckBoxHideUnsolicited =
        named(new QCheckBox(QStringLiteral("скрывать незапрошенные"), row), "CheckBoxHideUnsolicited");
    layout->addWidget(CheckBoxHideUnsolicited);
    ButtonClear = named(new QPushButton(QStringLiteral("Очистить"), row), "ButtonClear");
    layout->addWidget(ButtonClear);
    ButtonExport = named(new QPushButton(QStringLiteral("Экспорт CSV…"), row), "ButtonExport");
    layout->addWidget(ButtonExport);
    return row;
}

QWidget* TFormExchange::buildLowerPane() {
    auto* split = named(new QSplitter(Qt::Horizontal, this), "SplitterDetail");
    MemoDetail = named(new QPlainTextEdit(split), "MemoDetail");
    MemoDetail->setReadOnly(true);
    MemoDetail->setPlaceholderText(QStringLiteral("Выберите строку таблицы: здесь будут её строки и расшифровка"));
    auto* right = new QWidget(split);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    ChartSignal = named(new SignalChart(part_.signal(), part_.timeScale(), right), "ChartSignal");
    column->addWidget(ChartSignal, 1);
    auto* query = new QHBoxLayout;
    CheckBoxQuery = named(new QCheckBox(QStringLiteral("Опрашивать уровень (AT+CSQ) каждые"), right), "CheckBoxQuery");
    CheckBoxQuery->setToolTip(QStringLiteral("Только в режиме терминала, когда не выполняются скрипт, передача файла "
                                             "или прошивка и модем не занят другой командой"));
    query->addWidget(CheckBoxQuery);
    SpinQueryInterval = named(new QSpinBox(right), "SpinQueryInterval");
    // The spin box keeps entered values within 2 to 3600 seconds.
    SpinQueryInterval->setRange(2, 3600);
    SpinQueryInterval->setValue(DefaultQuerySeconds);
    SpinQueryInterval->setSuffix(QStringLiteral(" с"));
    query->addWidget(SpinQueryInterval);
    query->addStretch(1);
    column->addLayout(query);
    split->addWidget(MemoDetail);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    return split;
}

void TFormExchange::connectControls() {
    // Every keystroke restarts the single-shot timer, so filterChanged runs once, 150 ms after
    // typing stops. The checkboxes call filterChanged directly, without the delay.
    connect(EditFilter, &QLineEdit::textChanged, filterDelay_, qOverload<>(&QTimer::start));
    connect(filterDelay_, &QTimer::timeout, this, &TFormExchange::filterChanged);
    connect(CheckBoxErrors, &QCheckBox::toggled, this, &TFormExchange::filterChanged);
    connect(CheckBoxHideUnsolicited, &QCheckBox::toggled, this, &TFormExchange::filterChanged);
    connect(ButtonClear, &QPushButton::clicked, this, &TFormExchange::ButtonClearClick);
    connect(ButtonExport, &QPushButton::clicked, this, &TFormExchange::ButtonExportClick);
    connect(CheckBoxQuery, &QCheckBox::toggled, this, &TFormExchange::CheckBoxQueryClick);
    // The checkbox and the interval share one handler, which always sends the current pair.
    // Changing the interval while the query is on therefore reaches the part at once.
    connect(SpinQueryInterval, &QSpinBox::valueChanged, this, &TFormExchange::CheckBoxQueryClick);
    connect(TableExchanges->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFormExchange::showDetail);
    // When the changed range covers the current row, for example a running command that just got
    // its result, the detail pane is rebuilt. showDetail itself skips the rewrite if the text is
    // the same.
    connect(&filtered_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        const QModelIndex current = TableExchanges->currentIndex();
        if (current.isValid() && current.row() >= from.row() && current.row() <= to.row())
            showDetail();
    });
    // The part calls back after it has applied the analyser's changes; chartChanged says whether
    // the signal series changed.
    part_.onRefreshed([this](bool chartChanged) { refreshed(chartChanged); });
}

void TFormExchange::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    part_.windowShown();
    // Opening the window always jumps to the newest rows.
    TableExchanges->scrollToBottom();
}

void TFormExchange::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    part_.windowHidden();
}

void TFormExchange::refreshed(bool chartChanged) {
    // Allowing maximum() - 1 tolerates a scroll position one step short of the end. With no
    // current row, the view always follows.
    QScrollBar* bar = TableExchanges->verticalScrollBar();
    // Follow new rows only when the user looks at the newest ones.
    if (bar->value() >= bar->maximum() - 1 || !TableExchanges->currentIndex().isValid())
        TableExchanges->scrollToBottom();
    // The chart is repainted only when its series changed, so refreshes that add no signal points
    // cost no redraw.
    if (chartChanged)
        ChartSignal->update();
    showStatus();
}

void TFormExchange::filterChanged() {
    // A checkbox may call this while a typing delay is still pending; stopping the timer keeps the
    // same filter from running a second time.
    filterDelay_->stop();
    RowFilter filter;
    // Leading and trailing spaces are trimmed, so they cannot narrow the match.
    filter.text = EditFilter->text().trimmed();
    filter.onlyErrors = CheckBoxErrors->isChecked();
    filter.hideUnsolicited = CheckBoxHideUnsolicited->isChecked();
    filtered_.setFilter(filter);
    // After refiltering, the current index may point at a different row or at none, and the detail
    // pane follows it.
    showDetail();
    showStatus();
}

void TFormExchange::showDetail() {
    const QModelIndex current = TableExchanges->currentIndex();
    if (!current.isValid()) {
        // Resetting the id means the next row selected is always written, even if its text matches
        // what was last shown.
        detailId_ = 0;
        MemoDetail->clear();
        return;
    }
    // The view's index belongs to the proxy; mapping it gives the row's index in the part's table.
    const int source = filtered_.mapToSource(current).row();
    const analyser::Row& row = part_.table().row(source);
    const QString text = detailText(row, part_.timeScale());
    // For the same row with unchanged text, setPlainText is skipped, so the pane's scroll position
    // and selection survive repeated refreshes.
    if (row.id == detailId_ && MemoDetail->toPlainText() == text)
        return;
    detailId_ = row.id;
    MemoDetail->setPlainText(text);
}

void TFormExchange::showStatus() {
    // The shown count is added only when the filter hides rows, e.g. "Строк: 120, показано: 15".
    const int all = part_.table().rowCount();
    QString text = QStringLiteral("Строк: %1").arg(all);
    if (filtered_.rowCount() != all)
        text += QStringLiteral(", показано: %1").arg(filtered_.rowCount());
    if (const std::uint64_t dropped = part_.analyser().droppedRows(); dropped > 0)
        text += QStringLiteral(", старых отброшено: %1").arg(dropped);
    text += QStringLiteral(", точек уровня: %1").arg(part_.signal().points().size());
    if (part_.queryWriteFailed())
        text += QStringLiteral(". Опрос уровня: ошибка записи в порт");
    LabelStatus->setText(text);
}

void TFormExchange::ButtonClearClick() {
    // Afterwards the detail pane and the status line follow whatever the table and the view hold
    // after the part's clear.
    part_.clear();
    showDetail();
    showStatus();
}

void TFormExchange::CheckBoxQueryClick() {
    // Sends the on/off state together with the interval in seconds.
    part_.setSignalQuery(CheckBoxQuery->isChecked(), SpinQueryInterval->value());
}

void TFormExchange::ButtonExportClick() {
    SaveDialogRequest request;
    request.name = QStringLiteral("SaveDialogCsv");
    request.filter = QStringLiteral("Таблица CSV (*.csv)");
    request.defaultExtension = QStringLiteral("csv");
    request.initialDirectory = part_.context().startDirectory.path();
    // The part's chooser decides how the path is asked for; an empty result means cancel, and
    // nothing is written.
    const std::optional<QString> path = part_.chooseExportFile(this, request);
    if (!path)
        return;
    // A failed write is reported through the console together with the path.
    if (!writeCsv(*path))
        terminal::showInformation(part_.context().console,
                                  QStringLiteral("Не удалось записать файл \"%1\"").arg(*path));
}

bool TFormExchange::writeCsv(const QString& path) {
    std::vector<QStringList> records;
    // Only the rows the proxy shows are exported, in the view's order, so the file matches the
    // filtered table.
    records.reserve(static_cast<std::size_t>(filtered_.rowCount()));
    const ExchangeTableModel& table = part_.table();
    for (int i = 0; i < filtered_.rowCount(); ++i) {
        // Column 0 is enough here, because only the row of the mapped source index is used.
        const int source = filtered_.mapToSource(filtered_.index(i, 0)).row();
        QStringList lines;
        for (const std::string& line : table.row(source).lines)
            lines << visibleText(line);
        // Six fields per record: time, command, result, duration, the whole decoding rather than
        // just its first line, and the raw lines as visible text joined by newlines.
        records.push_back(
            {table.cell(source, ExchangeTableModel::Time), table.cell(source, ExchangeTableModel::Command),
             table.cell(source, ExchangeTableModel::Result), table.cell(source, ExchangeTableModel::Duration),
             QString::fromUtf8(table.decodingOf(source)), lines.join(QLatin1Char('\n'))});
    }
    QFile file(path);
    // Reports success only if the file opens, the old contents are truncated and every byte is
    // written; a short write counts as failure.
    const QByteArray bytes = csvFile(records);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace analyser_ui
