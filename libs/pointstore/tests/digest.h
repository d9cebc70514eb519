/*
 * Reinitialises the three groups of store data and then writes them out in a fixed order, points,
 * sets and parts, each part followed by its tree of blocks and child nodes. The tree is read
 * through slot 4, which the search for a part's root must set before the recursion starts, so a
 * caller's own use of slot 4 does not survive a digest. Limits on depth and chain length let it
 * finish on looped links too.
 */
#pragma once
// What the store reports after loading its files again: every point, set and work record
// with its contents, as one text. Two states are the same when their digests are.

#include "libs/pointstore/pointstore.h"

#include <sstream>
#include <string>

namespace pointstore_test {

inline void digest_tree(std::ostringstream& out, int part, int node, int depth) {
    if (depth > 20)
        return;
    int data = 0;
    if (JDbData0top(part, node, 4, &data) == 0) {
        std::string buffer(96, '\0');
        // A block is tried as 96 bytes, then as 80, and marked b or s accordingly; one that fits
        // neither is written as ? with its index and ends the list. Just the first four bytes of a
        // block enter the text.
        for (int guard = 0; data != -1 && guard < 10000; ++guard) {
            int at = data;
            if (JDbData0get(part, node, 4, &data, 96, buffer.data()) == 0) {
                out << " b" << buffer.substr(0, 4);
            } else if (JDbData0get(part, node, 4, &data, 80, buffer.data()) == 0) {
                out << " s" << buffer.substr(0, 4);
            } else {
                out << " ?" << at;
                break;
            }
        }
    }
    JDbNodeLoc child{};
    if (JDbNode0top(part, node, 4, &child) == 0) {
        int guard = 0;
        // The first child is already at hand from the top call, hence the test at the end; at most
        // 10000 siblings are written.
        do {
            out << " [";
            digest_tree(out, part, child.node, depth + 1);
            out << " ]";
        } while (JDbNode0next(&child) == 0 && ++guard < 10000);
    }
}

inline std::string digest() {
    JZaInit();
    JYaInit();
    JDbInit();
    std::ostringstream out;
    for (int r = JZaFindFirst(1); r >= 0; r = JZaFindNext(r, 1)) {
        int number = 0;
        WCHAR name[17] = {};
        double x = 0, y = 0, z = 0, a = 0, b = 0, c = 0;
        JZaGetNo(r, &number);
        JZaGetName(r, name);
        out << "Z" << r << ":" << number << ":" << static_cast<char>(name[0]);
        // Optional values appear only when their getter returns 0, so a missing value reads
        // differently from a stored zero.
        if (JZaGetXY(r, &x, &y) == 0)
            out << " xy" << x << "," << y;
        if (JZaGetZ(r, &z) == 0)
            out << " z" << z;
        if (JZaGetAVD(r, &a, &b, &c) == 0)
            out << " t" << a << "," << b << "," << c;
        out << "\n";
    }
    for (int r = JYaFindFirst(1); r >= 0; r = JYaFindNext(r, 1)) {
        int s = 0, b = 0, t = 0;
        double h = 0, v = 0, d = 0, ih = 0, th = 0;
        JYaGetNo(r, &s, &b, &t);
        out << "Y" << r << ":" << s << "," << b << "," << t;
        if (JYaGetAVD(r, &h, &v, &d) == 0)
            out << " avd" << h << "," << v << "," << d;
        if (JYaGetIHFS(r, &ih, &th) == 0)
            out << " ih" << ih << "," << th;
        out << "\n";
    }
    int part = 0;
    for (int more = JDbPart0first(&part, 0); more == 0; more = JDbPart0next(&part, 0)) {
        WCHAR name[14] = {}, title[20] = {};
        int program = 0, value = 0;
        JDbPart0inf(part, name, &program, title, &value);
        out << "P" << part << ":" << static_cast<char>(name[0]) << ":" << program << ":" << value;
        JDbNodeLoc root{};
        // A part whose root cannot be found keeps its line, without a tree.
        if (JDbNode0serch(4, &root, 2, part, u"") == 0)
            digest_tree(out, part, 0, 0);
        out << "\n";
    }
    return out.str();
}

} // namespace pointstore_test
