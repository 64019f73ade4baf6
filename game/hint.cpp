// DEPARTURE: a hint key. The routines read keys only; this tells the runtime which key the hint
// key types, so a hint does exactly what its key typed does.
#include "game/hint.h"

#include "game/prompts.h"
#include "game/solver.h"
#include "game/state.h"

namespace {

// The position the pole arrays hold; a lifted disk is still on its pole.
solver::Poles Position() {
  solver::Poles poles;
  for (int pole = 1; pole <= 3; ++pole) {
    for (int level = 1; level <= N(BES[pole]) && level < static_cast<int>(BJO[pole].size());
         ++level)
      poles[pole].push_back(N(BJO[pole][level]));
  }
  return poles;
}

std::string Digit(int n) {
  return std::string(1, static_cast<char>('0' + n));
}

}  // namespace

std::string NextMoveHint(int column, int row) {
  const int disks = N(EN);
  if (column == prompts::kSourceColumn && row == prompts::kSourceRow) {
    const solver::Move best = solver::BestMove(disks, Position());
    return best.from != 0 ? Digit(best.from) : std::string();
  }
  if (column == prompts::kDestinationColumn && row == prompts::kDestinationRow) {
    // IMO holds the pole the disk was lifted from.
    const solver::Poles poles = Position();
    if (solver::MovesToSolve(disks, poles) < 0) return {};
    const solver::Move best = solver::BestMove(disks, poles, N(IMO));
    return Digit(best.from != 0 ? best.to : 0);
  }
  return {};
}

std::string SolvedStatus(int column, int row) {
  const bool source = column == prompts::kSourceColumn && row == prompts::kSourceRow;
  const bool destination = column == prompts::kDestinationColumn && row == prompts::kDestinationRow;
  // F is 2 where the last completion check congratulated; the position is still the solved one
  // where the solver finds no move to make.
  if ((!source && !destination) || N(F) != 2) return {};
  const int disks = N(EN);
  if (solver::MovesToSolve(disks, Position()) != 0) return {};
  // At the destination prompt the lifted disk's move is already counted.
  const int moves = N(IDS) - (destination ? 1 : 0);
  return std::to_string(moves) + "回で完成（最少 " + std::to_string(solver::FewestMoves(disks)) +
         "回）";
}
