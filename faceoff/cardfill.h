#pragma once
#include <QString>
#include <array>

class QWidget;

namespace zev {

class Dataset;
class Label;
class Picture;

enum class Card { A, B };

// The fill of the two competitor cards: the codes the console named for the
// coming run, the two vehicle rows read again for them, and the event row.
// Codes that change during a showing wait for the next fill.
class CardFill
{
public:
    CardFill(const QWidget *window, Dataset &vehicleA, Dataset &vehicleB, const Dataset &event);

    int code(Card card) const { return m_codes[size_t(card)]; }
    void setCode(Card card, int code) { m_codes[size_t(card)] = code; }

    // Writes the five pictures into the photo folder and loads them back, then
    // the texts. A failing step ends the fill: what comes after it stays.
    void fill(const QString &photoFolder);

private:
    struct Texts
    {
        Label *name, *vehicle, *corner;
    };
    static void fillTexts(const Dataset &row, const Texts &card);

    Dataset &m_vehicleA;
    Dataset &m_vehicleB;
    const Dataset &m_event;
    std::array<int, 2> m_codes{};
    std::array<Texts, 2> m_texts;
    std::array<Picture *, 5> m_pictures; // in the order of the picture steps
};

} // namespace zev
