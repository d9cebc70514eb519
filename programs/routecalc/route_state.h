#pragma once
// The route state of the route-setting program: one route's header, start record, input list
// and main-point list, mirrored from its work record (program 101), and every read and write of
// them. The screens and the calculation reach route data only through here.

#include "common/records/route_records.h"
#include "libs/pointstore/pointstore.h"
#include "outside/alignkit/alignkit.h"

#include <memory>
#include <string>
#include <vector>

namespace olza::routecalc {

using records::IpRecord;
using records::KataElement;
using records::MainPoint;
using records::RouteHeader;
using records::RouteStart;

// Results of the list edits beyond 0 and the store's -1.
inline constexpr int kListFull = -99;   // nothing written
inline constexpr int kListFilled = -98; // written, and the list is full now

class RouteState {
public:
    RouteState();
    ~RouteState();
    RouteState(const RouteState&) = delete;
    RouteState& operator=(const RouteState&) = delete;

    // LoadRoute: the route of a work record (0: a new route, nothing stored yet).
    void Load(int programNo, const std::u16string& title, int workRecord);
    // FreeRoute.
    void Free();

    RouteHeader GetHeader() const { return m_header; }
    std::u16string GetRouteName() const { return m_name; }
    void SetRouteName(const std::u16string& name);
    int WorkRecord() const { return m_workRecord; }

    // Stores the pitch, and the method while none is chosen; a new route gets its work record
    // here. -1 when the store refuses, or no work-record number is free (nothing is created).
    int SaveHeader(int method, int pitch);
    int SaveStartXy(double startAddDist, int bpNo, int epNo, int firstStakeNo);
    int SaveStartAng(double startAddDist, int bpNo, int epNo, double bpDirection, double bpDistance,
                     int firstStakeNo);
    int SaveStartKata(double startAddDist, int bpNo, double bpDirection);
    // -1 while no start record is present.
    int GetStartXy(records::RouteStartXy* out) const;
    int GetStartAng(records::RouteStartAng* out) const;
    int GetStartKata(records::RouteStartKata* out) const;
    bool HasStart() const { return m_hasStart; }
    std::u16string GetDefaultIpName() const;

    int IpCount() const { return static_cast<int>(m_inputs.size()); }
    int MainPointCount() const { return static_cast<int>(m_mainPoints.size()); }
    // -1 index outside, -2 no node 1, else the store's result.
    int ReadIp(int index, void* record48) const;
    int ReadIpXy(int index, IpRecord* out) const; // without ia and nextDistance
    int ReadIpAng(int index, IpRecord* out) const;
    int ReadKata(int index, KataElement* out) const;
    int ReadIpNoName(int index, int* pointNo, std::u16string* name) const;
    // -2 no node 1, -3 no node 2 (methods 1-3), -1 index outside, else the store's result.
    int ReadMainPoint(int index, MainPoint* out) const;

    int PutIp(int index, const void* record48);
    int InsertIp(int index, const void* record48);
    int DeleteIp(int index);
    int PutMainPoint(int index, const MainPoint& record);
    int InsertMainPoint(int index, const MainPoint& record);
    int DeleteMainPoint(int index);
    int AppendMainPoint(const MainPoint& record);
    // The calculation's result: written to a new node that replaces the main-point node only
    // once every record is stored. -1 when the store refuses (the old main points stay).
    int ReplaceMainPoints(const std::vector<MainPoint>& records);

    double MaxPlus() const;
    double MaxAddDist() const;
    double MinAddDist() const;

    Cal_Server* Server() { return m_server.get(); }
    // The server reads its conditions again, and the route takes them (the default IP name).
    void ReloadConditions();
    const AlignConditions& Conditions() const { return m_conditions; }
    int16_t SinKeta() const { return m_sinKeta; }
    int32_t SinHoho() const { return m_sinHoho; }
    bool HasNode1() const { return m_hasNode1; }

private:
    bool IsMethod4() const { return m_header.method == records::kMethodElem; }
    bool HasMainNode() const { return IsMethod4() ? m_hasNode1 : m_hasNode2; }
    const JDbNodeLoc& MainNode() const { return IsMethod4() ? m_node1 : m_node2; }
    int WriteHeader();
    int WriteStart(int method);
    int AddChild(JDbNodeLoc* out);
    void ReadBlocks(const JDbNodeLoc& node, int first, std::vector<int>* list) const;

    std::unique_ptr<Cal_Server> m_server;
    int m_programNo = records::kRouteProgramNo;
    std::u16string m_title;
    int m_workRecord = 0;
    std::u16string m_name;
    RouteHeader m_header{};
    RouteStart m_start{};
    bool m_hasStart = false;
    AlignConditions m_conditions{};
    int16_t m_sinKeta = 0;
    int32_t m_sinHoho = 0;
    JDbNodeLoc m_root{};
    JDbNodeLoc m_node1{};
    JDbNodeLoc m_node2{};
    bool m_hasRoot = false;
    bool m_hasNode1 = false;
    bool m_hasNode2 = false;
    // Data-block indices of the records, in route order.
    std::vector<int> m_inputs;
    std::vector<int> m_mainPoints;
};

} // namespace olza::routecalc
