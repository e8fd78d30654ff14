#pragma once

class QPainter;

// The symbols the icon theme has nothing for, drawn by the kit. Each draws on a 16 × 16 grid in the
// painter's brush colour; the symbol table names which function draws which symbol.
namespace VevoZov::VazeSymbolDrawings {

void arrowDownCircleFill(QPainter& p);
void asteriskCircle(QPainter& p);
void chartBarXAxis(QPainter& p);
void chevronLeftForwardSlashChevronRight(QPainter& p);
void curlyBraces(QPainter& p);
void curlyBracesSquareFill(QPainter& p);
void dice(QPainter& p);
void globe(QPainter& p);
void ladybugFill(QPainter& p);
void macWindow(QPainter& p);
void numberSquare(QPainter& p);
void sparkles(QPainter& p);
void swift(QPainter& p);
void thermometerMedium(QPainter& p);
void wandAndStars(QPainter& p);
void waveformPathECG(QPainter& p);
void xmarkCircleFill(QPainter& p);
void xmarkOctagonFill(QPainter& p);

} // namespace VevoZov::VazeSymbolDrawings
