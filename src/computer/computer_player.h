// The computer player: the search over placements and what it shows and asks while it runs.
#pragma once

#include "rules/board.h"

namespace zanthe {

// search.cpp
void ComputerMove(Board& board);
void SearchBestMove();
// The decision without waits, draw offers or screen, shared by ComputerMove and the engine
// tool: the search on the given position, then the fallback to the first empty square when
// nothing was committed (and the search was not stopped without accepting a move).
void SearchForMove(const Board& board);
void ChooseFallbackMove();
// evaluation.cpp
// The leaf's score for the side to move on the ply; at a leaf both sides have the same mobility.
int EvaluateLeaf(int ply, int mobility);
// thinking_display.cpp
void ShowEvalCount();
void ClearBestLines();
void ShowBestLine(int i);
void ShowDiagnosticLine();
void WaitForKey();
// draw_decisions.cpp
void ComputerDrawOffer(Board& board);
void ResolveDrawOffer(Board& board);
// search_trace.cpp
int TraceRow(int p);
void ShowPlyBoard(int p);
void ShowTryLine(int p, int index, int row, int col, bool free);
void DimTryLine(int p);
void ShowTraceWindow(int p);
void ShowNodeFigures(int p);
void ShowProblemLine(int p, int index, int row, int col);

}  // namespace zanthe
