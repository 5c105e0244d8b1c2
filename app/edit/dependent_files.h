// The files that name nodes or elements, brought up to the numbering of the
// model when it is saved after a renumbering: the group sets, the design data,
// the load cases, the element-keyed .UPN file and the wave and wind files of
// the companion load generators. Each file is rewritten whole through a
// temporary name; a label outside the map stays as it is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/edit/renumber_maps.h"
#include "app/model/store/model_store.h"

namespace edit {

struct MapApplication {
    // The maps to apply: each that waits, whether its renumbering was made
    // since the last save or a save before left the files on the labels
    // before it (a map not asked for stays).
    bool nodes = false, elements = false;
    // When each map was started: a group set the program saved later already
    // holds current labels and is left as it is.
    std::optional<std::filesystem::file_time_type> nodeMapStarted, elementMapStarted;
    // Sub-meshed elements whose label the renumbering took away, as (label in
    // the load cases, holding label): their loads go to the holding label
    // rather than being dropped, for the save to hand them to the pieces.
    std::vector<std::pair<std::int16_t, std::int16_t>> elementLoadHolds;
    // The group sets' write times before the save wrote any (GroupSetTimes);
    // none: taken as the maps are applied.
    std::optional<std::map<std::filesystem::path, std::filesystem::file_time_type>> setTimes;
};

// The write time of each group set of the model at `modelPath`.
std::map<std::filesystem::path, std::filesystem::file_time_type> GroupSetTimes(const std::string& modelPath);

struct DependentFilesReport {
    std::vector<std::string> failed;     // files (with the reason) left as they were
    std::vector<std::string> leftAlone;  // files written after their map was started
    // The load records, design entries and group set entries of the items a
    // map took away ("<file>: <line>", "<file>: element 3 in group 4"),
    // removed from their files.
    std::vector<std::string> dropped;
    bool nodeMapApplied = false, elementMapApplied = false;
    // The one message for the user, or an empty text.
    std::string Message() const;
};

// Applies the node map (group sets, joint design files, load cases), then the
// element map (group sets, member and joint design files, load cases, .UPN,
// wave files, wind files), and deletes each map file that was applied. A
// flag whose map file does not exist is passed over; a map file that cannot
// be read is reported and kept. The load records, design entries and group
// set entries of the labels a map takes to 0 are removed and named in
// report.dropped.
DependentFilesReport ApplyRenumberMaps(const model::ModelStore& store, const MapApplication& what);

// The files of the model that name nodes (`nodes`) or elements (`elements`)
// by label, as ApplyRenumberMaps would rewrite them: the load cases in use,
// the group sets, the design data files, and for elements .UPN and the wave
// and wind files. Each path once, as found on disc, in that order.
std::vector<std::string> FilesNamingLabels(const model::ModelStore& store, bool nodes, bool elements);

// What the user is told after a renumbering whose dependent files were not
// brought up to it: `files` (from FilesNamingLabels) by name, and that an
// analysis of such a load case asks first. Empty when `files` is.
std::string OldLabelsText(const std::vector<std::string>& files);

// <model>.UPN: the label that begins each line (trimmed, up to its first
// blank) follows the element map. A file that cannot be rewritten is named in
// the report. The label is read by the field reader: one that is no number,
// or holds a fraction, leaves the file as it was, named in the report with
// its line and field.
void RenumberUpnFile(const std::string& modelPath, const LabelMap& map, DependentFilesReport& report);
// The wave (kind 1) or wind (any other kind) files <model>.wav / <model>.win,
// each followed by nothing or a number (<model>.wav2), no other name:
// the element label after "ECOF," follows the element map, read as the .UPN
// label is. Each file is rewritten at the path where it was found. These files
// come from companion programs that read the saved model, so they always hold
// the labels the map starts from.
void RenumberWaveWindFiles(const std::string& modelPath, int kind, const LabelMap& map,
                           DependentFilesReport& report);

}  // namespace edit
