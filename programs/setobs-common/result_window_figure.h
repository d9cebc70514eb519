#pragma once
// The result window as the figure of the overall diagram and of the confirmation drawing.

#include "programs/setobs-common/overall_diagram.h"

#include "outside/resultwin/resultwin.h"

namespace olza::setobs {

class ResultWindowFigure : public DiagramFigure {
public:
    bool Placed(int pointNo, double* x, double* y) override { return KakWin_GetPntCrd(pointNo, x, y) == 0; }
    void Point(int figureClass, int pointNo, const std::u16string& name, double x, double y) override {
        KakWin_SelPntHan(figureClass);
        KakWin_EntPnt(pointNo, pointNo, name.c_str(), x, y);
    }
    void Line(int figureClass, int from, int to) override {
        KakWin_SelLinHan(figureClass);
        KakWin_EntLin(from, to);
    }
};

} // namespace olza::setobs
