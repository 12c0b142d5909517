/*
 * Compares two parsed levels in stages and stops at the first difference, which the failure
 * message names. SameLevel goes through the parsed data first, handing block and pad entries to
 * SameBlock and SamePad in pairs. It then builds a board model from each level and compares those
 * through SameLayout and the boards' own equality. Blocks and pads must come in the same order in
 * both levels; only the gadgets are sorted first.
 */
#pragma once

// Whether two levels are the same level: the same board, blocks, pads and wires, and the same
// board model, whatever text each was read from.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "content/BoardModelBuilder.h"
#include "content/LevelFile.h"

namespace glissade::testing {

inline bool SameBlock(const LevelBlockEntry& a, const LevelBlockEntry& b) {
    // Packs the eight direction flags into an array, so that one == compares them all.
    const auto allow = [](const AllowedDirections& d) {
        return std::array{d.up,      d.right,     d.down,     d.left,
                          d.upRight, d.downRight, d.downLeft, d.upLeft};
    };
    return a.kind == b.kind && a.square == b.square && allow(a.allow) == allow(b.allow) &&
           a.count == b.count && a.heading == b.heading && a.turn == b.turn && a.order == b.order &&
           a.painter == b.painter && a.polarity == b.polarity;
}

// The pair number counts only for kinds that take a "pair" key. For other kinds two entries may
// differ in it and still match here.
inline bool SamePad(const LevelPadEntry& a, const LevelPadEntry& b) {
    return a.kind == b.kind && a.square == b.square && a.rotateAmount == b.rotateAmount &&
           a.stopping == b.stopping && a.curtain == b.curtain &&
           (!PadTakes(a.kind, "pair") || a.pair == b.pair);
}

inline bool SameLayout(const model::Layout& a, const model::Layout& b) {
    // The pad counts must be found equal here, because the loop below indexes b.pads by the
    // positions of a.pads.
    if (a.width != b.width || a.height != b.height || a.wall != b.wall || a.padAt != b.padAt ||
        a.targets != b.targets || a.switches != b.switches || a.hasBots != b.hasBots ||
        a.pads.size() != b.pads.size())
        return false;
    for (std::size_t i = 0; i < a.pads.size(); ++i) {
        const model::Pad& p = a.pads[i];
        const model::Pad& q = b.pads[i];
        // Unlike SamePad, this compares pair for every kind, so a difference that reaches the
        // model still counts.
        if (p.kind != q.kind || p.square != q.square || p.rotate != q.rotate ||
            p.stopping != q.stopping || p.pair != q.pair || p.switchable != q.switchable ||
            p.switchIndex != q.switchIndex || p.circuit != q.circuit)
            return false;
    }
    return true;
}

// The board and its model; the reference only where `withReference` (a code carries no guid).
inline ::testing::AssertionResult SameLevel(const LevelData& a, const LevelData& b) {
    // The message carries the name from `a` alone. The names themselves are not compared, so
    // levels that differ only in levelName pass.
    auto fail = [&](const std::string& what) {
        return ::testing::AssertionFailure() << a.reference.levelName << ": " << what << " differ";
    };
    if (a.width != b.width || a.height != b.height)
        return fail("sizes");
    if (a.walls != b.walls || a.floor != b.floor)
        return fail("walls or floors");
    if (a.hasCircuit != b.hasCircuit || a.circuit != b.circuit)
        return fail("circuits");
    // std::equal with three iterators reads as many entries from `b` as `a` has, so the size test
    // must come first to keep it from running past the end.
    if (a.blocks.size() != b.blocks.size() ||
        !std::equal(a.blocks.begin(), a.blocks.end(), b.blocks.begin(), SameBlock))
        return fail("blocks");
    if (a.pads.size() != b.pads.size() ||
        !std::equal(a.pads.begin(), a.pads.end(), b.pads.begin(), SamePad))
        return fail("pads");
    if (a.par != b.par || a.reference.par != b.reference.par)
        return fail("pars");
    // The gadgets a level declares, in any order.
    auto gadgetsA = a.reference.puzzleGadgets;
    // These are copies, since the levels are const and must keep their own order. Sorting keeps
    // duplicates, so a gadget listed twice does not match the same gadget listed once.
    auto gadgetsB = b.reference.puzzleGadgets;
    std::sort(gadgetsA.begin(), gadgetsA.end());
    std::sort(gadgetsB.begin(), gadgetsB.end());
    if (a.reference.levelTitle != b.reference.levelTitle ||
        a.reference.colorSchemeIndex != b.reference.colorSchemeIndex || gadgetsA != gadgetsB)
        return fail("titles, schemes or gadgets");
    // Built only once the parsed data agrees, so a failure here means the difference shows up in
    // the models alone.
    const BoardModel ma = BuildBoardModel(a);
    const BoardModel mb = BuildBoardModel(b);
    if (!SameLayout(ma.layout, mb.layout) || !(ma.board == mb.board))
        return fail("board models");
    return ::testing::AssertionSuccess();
}

}  // namespace glissade::testing
