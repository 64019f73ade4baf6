// The routines of the puzzle: parameterless subroutines on the game state of state.h. What
// runs the game needs only $BAS_MAIN; the state's fields stay with the routines (and the tests
// that look into them), which include state.h themselves.
#pragma once

// The main routine: creates the state, asks for the disk count, deals and runs the command
// loop until command 9 ends the program.
void $BAS_MAIN();

// The rules the routines play by, as a kept game names them: a new name whenever the same keys
// would play differently, so that a game kept under the old rules is set aside (and said) rather
// than played back into another game.
inline constexpr char kRules[] = "karometteran 1";

void NewGame();          // shows the disk count and deals both sets
void DrawBoard();        // clears the screen and paints the static board
void DrawDisk();         // paints disk O at level BB of pole B in colour C
void EraseDisk();        // removes disk O at level BB of pole B and restores the pole
void EnterMove();        // one move, or a command number left in IMO
void CheckCompletion();  // congratulates when the position is solved
void UndoMove();         // takes back the last logged move
void ReplayMoves();      // replays the log from a fresh deal
void DelayStep();        // the replay's busy pause of 3,000,001 counting steps
void WaitForSpace();     // the replay's pause, until a space is polled
