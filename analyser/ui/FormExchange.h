// TFormExchange: the window "Анализ обмена". Not modal; created hidden at start-up and shown from
// the main window's menu. A thin face over ExchangePart: the filter above the table, the table
// of exchanges and unsolicited codes, the selected row's raw lines and decoding, the signal
// chart with the periodic query's controls, "Очистить" and "Экспорт CSV…". GUI thread only.
#pragma once

#include "analyser/ui/ExchangeFilterModel.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;

namespace analyser_ui {

class ExchangePart;
class SignalChart;

class TFormExchange : public QWidget {
    Q_OBJECT
  public:
    static inline const QString Title = QStringLiteral("Анализ обмена");

    explicit TFormExchange(ExchangePart& part, QWidget* parent = nullptr);

    // Handlers, named after their controls.
    void ButtonClearClick();
    void ButtonExportClick();
    void CheckBoxQueryClick();
    void filterChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void build();
    QWidget* buildFilterRow();
    QWidget* buildLowerPane();
    void connectControls();
    void refreshed(bool chartChanged);
    void showDetail();
    void showStatus();
    bool writeCsv(const QString& path);

    ExchangePart& part_;
    ExchangeFilterModel filtered_;

    QLineEdit* EditFilter = nullptr;
    QCheckBox* CheckBoxErrors = nullptr;          // "только ошибки"
    QCheckBox* CheckBoxHideUnsolicited = nullptr; // "скрывать незапрошенные"
    QPushButton* ButtonClear = nullptr;
    QPushButton* ButtonExport = nullptr;
    QTableView* TableExchanges = nullptr;
    QPlainTextEdit* MemoDetail = nullptr;
    SignalChart* ChartSignal = nullptr;
    QCheckBox* CheckBoxQuery = nullptr;
    QSpinBox* SpinQueryInterval = nullptr;
    QLabel* LabelStatus = nullptr;
    QTimer* filterDelay_ = nullptr; // typing settles before the rows are filtered again
    std::uint64_t detailId_ = 0;    // the row the detail pane shows
};

} // namespace analyser_ui
