// The classification page: the board, the category heading and ten rows of
// number, name and time. The wide board of the run overlay and the narrow one
// of the classification screen place the same rows with other columns.
#include "assets/artwork.h"
#include "overlay/layouts/layouts.h"
#include "overlay/layouts/controlrows.h"

#include <array>

namespace zev::overlay::layouts {

namespace {

using namespace rows;

struct PageRow
{
    const char *number, *name, *time;
    int numberTop, nameTop, timeTop;
};

constexpr PageRow kRows[] = {
    {"lblClassNum01", "lblClassPil01", "lblClassTempo01", 108, 108, 103},
    {"lblClassNum02", "lblClassPil02", "lblClassTempo02", 137, 137, 132},
    {"lblClassNum03", "lblClassPil03", "lblClassTempo03", 166, 166, 162},
    {"lblClassNum04", "lblClassPil04", "lblClassTempo04", 195, 195, 191},
    {"lblClassNum05", "lblClassPil05", "lblClassTempo05", 224, 224, 221},
    {"lblClassNum06", "lblClassPil06", "lblClassTempo06", 253, 253, 250},
    {"lblClassNum07", "lblClassPil07", "lblClassTempo07", 282, 282, 280},
    {"lblClassNum08", "lblClassPil08", "lblClassTempo08", 311, 311, 309},
    {"lblClassNum09", "lblClassPil09", "lblClassTempo09", 340, 340, 339},
    {"lblClassNum10", "lblClassPil10", "lblClassTempo10", 369, 369, 369},
};
constexpr std::size_t kRowCount = std::size(kRows);

// How a board lays out its columns. Each column is a label model whose top
// is an offset from the row's top.
struct PageColumns
{
    QRect board;
    shell::ControlRow number, name, time;
};

constexpr shell::ControlRow kHeading = label("lblClassCat", QRect(13, 81, 176, 25), 17, true, shell::Align::Left, false, "CATEGORIA");

constexpr PageColumns kWideColumns{
    .board = {0, 0, 1435, 423},
    .number = label(nullptr, QRect(42, 0, 30, 19), 15, false, shell::Align::Right, false, "ABC1234"),
    .name = label(nullptr, QRect(78, 0, 133, 19), 16, false, shell::Align::Left, false, "PILOTO"),
    .time = label(nullptr, QRect(223, 0, 55, 19), 16, false, shell::Align::Right, false, "0.000"),
};

// Number and name only, the numbers a little smaller and lower; the time
// cells lie outside the narrow board.
constexpr PageColumns kNarrowColumns{
    .board = {0, 0, 218, 423},
    .number = label(nullptr, QRect(37, 2, 32, 19), 13, false, shell::Align::Right, false, "ABC1234"),
    .name = label(nullptr, QRect(71, 0, 141, 19), 16, false, shell::Align::Left, false, "PILOTO"),
    .time = hidden(kWideColumns.time),
};

constexpr shell::ControlRow placed(shell::ControlRow model, const char *name, int rowTop)
{
    model.name = name;
    model.geometry.translate(0, rowTop);
    return model;
}

constexpr std::array<shell::ControlRow, 2 + 3 * kRowCount> page(const PageColumns &columns)
{
    std::array<shell::ControlRow, 2 + 3 * kRowCount> table{};
    table[0] = picture("imgFundoClass", columns.board, shell::Fit::OwnSize);
    table[1] = kHeading;
    std::size_t next = 2;
    for (const PageRow &row : kRows) {
        table[next++] = placed(columns.number, row.number, row.numberTop);
        table[next++] = placed(columns.name, row.name, row.nameTop);
        table[next++] = placed(columns.time, row.time, row.timeTop);
    }
    return table;
}

constexpr auto kWidePage = page(kWideColumns);
constexpr auto kNarrowPage = page(kNarrowColumns);

constexpr ControlArtwork kWideBoard[] = {{"imgFundoClass", artwork::classificationBoard}};
constexpr ControlArtwork kNarrowBoard[] = {{"imgFundoClass", artwork::classificationBoardNarrow}};

} // namespace

const std::span<const shell::ControlRow> wideClassificationPage = kWidePage;
const std::span<const shell::ControlRow> narrowClassificationPage = kNarrowPage;
const std::span<const ControlArtwork> wideBoard = kWideBoard;
const std::span<const ControlArtwork> narrowBoard = kNarrowBoard;

} // namespace zev::overlay::layouts
