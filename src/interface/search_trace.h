// The search trace: the board following the search ply by ply, a line per tried move, each
// node's window and figures, and the line for a listed move whose square is not free.
#pragma once

namespace zanthe {

// The screen row of ply p's try line.
int TraceRow(int p);
void ShowPlyBoard(int p);
void ShowTryLine(int p, int index, int row, int col, bool free);
void DimTryLine(int p);
void ShowTraceWindow(int p);
void ShowNodeFigures(int p);
void ShowProblemLine(int p, int index, int row, int col);

}  // namespace zanthe
