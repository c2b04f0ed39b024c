#pragma once
#include <QString>
#include <array>

class QWidget;

namespace zev::data {
class Dataset;
}
namespace zev::shell {
class Label;
class Picture;
}

namespace zev::faceoff {

enum class Card { A, B };

// The fill of the two competitor cards: the codes the console named for the
// coming run, the two vehicle rows read again for them, and the event row.
// Codes that change during a showing wait for the next fill.
class CardFill
{
public:
    CardFill(const QWidget *window, data::Dataset &vehicleA, data::Dataset &vehicleB, const data::Dataset &event);

    int code(Card card) const { return m_codes[size_t(card)]; }
    void setCode(Card card, int code) { m_codes[size_t(card)] = code; }

    // Writes the five pictures into the photo folder and loads them back, then
    // the texts. A failing step ends the fill: what comes after it stays.
    void fill(const QString &photoFolder);

private:
    struct Texts
    {
        shell::Label *name, *vehicle, *corner;
    };
    static void fillTexts(const data::Dataset &row, const Texts &card);

    data::Dataset &m_vehicleA;
    data::Dataset &m_vehicleB;
    const data::Dataset &m_event;
    std::array<int, 2> m_codes{};
    std::array<Texts, 2> m_texts;
    std::array<shell::Picture *, 5> m_pictures; // in the order of the picture steps
};

} // namespace zev::faceoff
