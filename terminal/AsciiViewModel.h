// Lines of the ASCII view: one per printed byte, "<decimal>  <character>". The view holds at
// most 16383 lines: the line that would be the 16384th empties it first and starts it anew.
// Lines are only stored here; the view turns the ones it shows into text.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

namespace terminal {

class AsciiViewModel : public QObject {
    Q_OBJECT
  public:
    static constexpr std::size_t MaxLines = 16383;

    using QObject::QObject;
    void addBytes(const std::uint8_t* bytes, std::size_t count);
    void clearLines();
    std::size_t lineCount() const { return bytes_.size(); }
    int rowCount() const { return static_cast<int>(bytes_.size()); }
    std::uint8_t byteAt(std::size_t row) const { return bytes_.at(row); }
    QString lineText(std::size_t row) const;
    // Grows by one each time the lines are emptied, so a view can tell a refill from growth.
    std::uint64_t generation() const { return generation_; }

  signals:
    void linesChanged(); // once per addBytes or clearLines; cheap to receive

  private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t generation_ = 0;
};

} // namespace terminal
