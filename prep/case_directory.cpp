/*
 * Reads and writes single records of a model's case directory, addressed by case number. Reading a
 * case that has no record gives a blank one instead of failing, so SetCasePrepared can read,
 * change one flag and write back without first asking whether the record exists.
 */
#include "prep/case_directory.h"

#include "common/files.h"
#include "common/records.h"
#include "prep/prep_errors.h"

namespace prep {

namespace {

std::string Path(const std::string& modelPath)
{
    return modelPath + ".NSL";
}

void CheckCase(const std::string& modelPath, int caseNumber)
{
    if (caseNumber < 0) {
        throw PrepError(kErrBadRecordNumber,
                        Path(modelPath) + ": no record for case " + std::to_string(caseNumber));
    }
}

}  // namespace

CaseDirectoryRecord ReadCaseRecord(const std::string& modelPath, int caseNumber)
{
    CheckCase(modelPath, caseNumber);
    CaseDirectoryRecord r;
    // Blank texts at full field width give a free record the same shape as one read from the file.
    r.Description.assign(50, ' ');
    r.DateTime.assign(20, ' ');
    const std::string path = Path(modelPath);
    if (!common::FileExistsNoCase(path)) {
        return r;
    }
    const common::RecordFile f(path, kCaseRecordLength, common::OpenMode::Read);
    // Records count from 1: case 4 is record 5, so a file of 4 records gives the free record.
    if (caseNumber + 1 > f.RecordCount()) {
        return r;
    }
    const auto bytes = f.Read(caseNumber + 1);
    common::RecordReader in(bytes, path);
    for (auto& flag : r.Flags) {
        flag = in.U8();
    }
    r.Description = in.Text(50);
    r.DateTime = in.Text(20);
    return r;
}

void WriteCaseRecord(const std::string& modelPath, int caseNumber, const CaseDirectoryRecord& r)
{
    CheckCase(modelPath, caseNumber);
    std::vector<std::uint8_t> bytes;
    common::RecordWriter out(bytes);
    // The order and widths must match ReadCaseRecord: 16 + 50 + 20 = 86 bytes.
    for (auto flag : r.Flags) {
        out.U8(flag);
    }
    out.Text(r.Description, 50).Text(r.DateTime, 20);
    common::RecordFile f(Path(modelPath), kCaseRecordLength, common::OpenMode::ReadWrite);
    f.Write(caseNumber + 1, bytes);
    f.Close();
}

void SetCasePrepared(const std::string& modelPath, int caseNumber, bool prepared)
{
    CaseDirectoryRecord r = ReadCaseRecord(modelPath, caseNumber);
    r.Flags[2] = prepared ? 1 : 0;
    WriteCaseRecord(modelPath, caseNumber, r);
}

}  // namespace prep
