// The rendering plug-in's settings XML group readers: the settings core's readers on the job's
// item source.
#include "renderer/readers/renderer_xml_readers.h"

#include <cstring>
#include <utility>

#include "printer_output/images/bitmap.h"
#include "renderer/readers/renderer_xml.h"
#include "settings/xml/xml_document_readers.h"
#include "settings/xml/xml_record_readers.h"

namespace uni {

const XmlReaderProfile kXmlProfile{
    .tracePrefix = TEXT("UNI(xmlUNI.cpp):  "),
    .errorPrefix = TEXT("ERROR UNI(xmlUNI.cpp):  "),
    .paperLengthStandard = 50,
    .photocellPwmStandard = 14,
    .legacyDeviceItems = false,
    .backupNeedsEnableBackup = false,
    .languageFromSystem = false,
    .materialList = false,
    .colorRibbonStandard = false,
    .printOrderEmptied = false,
    .fontCodepage = false,
    .round = Round_GraphicsUni,
};

namespace {

constexpr size_t kNameChars = 64;

// The job's values: ReadXML into a value buffer of the process heap, counted in the PDEV's
// iNewZaehler while the source holds it. The scan starts at the top of the file for the first read
// of each group and block, and at the group's line for the other reads.
class JobXmlSource final : public XmlItemSource {
 public:
  explicit JobXmlSource(POEMPDEV pOemPDev)
      : XmlItemSource(kXmlProfile),
        pOemPDev_(pOemPDev),
        value_(static_cast<LPWSTR>(
            HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, kXmlValueChars * sizeof(WCHAR)))) {
    if (value_ != nullptr && pOemPDev_ != nullptr) ++pOemPDev_->iNewZaehler;
  }
  ~JobXmlSource() {
    if (value_ == nullptr) return;
    HeapFree(GetProcessHeap(), 0, value_);
    if (pOemPDev_ != nullptr) --pOemPDev_->iNewZaehler;
  }

  bool HasBuffer() const { return value_ != nullptr; }

  INT Read(LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value) override {
    const bool sameBlock = lstrcmpW(group, group_) == 0 && lstrcmpW(block, block_) == 0;
    static_cast<void>(StringCchCopyW(group_, kNameChars, group));
    static_cast<void>(StringCchCopyW(block_, kNameChars, block));
    const INT result = ReadXML(pOemPDev_, group, block, item, value_, sameBlock ? FALSE : TRUE);
    if (result == XML_OK) static_cast<void>(StringCchCopyW(value, kXmlValueChars, value_));
    return result;
  }

 private:
  POEMPDEV pOemPDev_;
  LPWSTR value_;
  WCHAR group_[kNameChars] = {};
  WCHAR block_[kNameChars] = {};
};

// Runs a reader of the settings core on the job's source into the record, zeroed first when
// asked; a null record is left alone and nothing is read without a value buffer.
template <typename Record, typename Reader>
auto ReadJobRecord(POEMPDEV pOemPDev, Record* record, bool zeroFirst, Reader read) {
  using Result = decltype(read(std::declval<XmlItemSource&>(), *record));
  if (record == nullptr) return Result();
  if (zeroFirst) std::memset(record, 0, sizeof(Record));
  JobXmlSource source(pOemPDev);
  if (!source.HasBuffer()) return Result();
  return read(source, *record);
}

void ReadStandardShiftOptim(XmlItemSource& source, SHIFT_OPTIM_PARAM& record) {
  ReadShiftOptimBlock(source, kLimitStandard, record);
}

void ReadStandardPhotocell(XmlItemSource& source, PHOTOCELL_PARAM& record) {
  ReadPhotocellBlock(source, kLimitStandard, record);
}

// Without the device-option mask: the label type as the file gives it; no material names.
void ReadMaterial(XmlItemSource& source, XJ_DEVMODE& devmode) {
  ReadMaterialMulticol(source, devmode, 0, nullptr);
}

void ReadLayout(XmlItemSource& source, XJ_DEVMODE& devmode) {
  static_cast<void>(ReadLayoutSize(source, devmode));
}

}  // namespace

void GetFeaturesFromXML(POEMPDEV pOemPDev, DWORD* size, SUPP_FEATURES* features) {
  if (size != nullptr) *size = kSuppFeaturesSize;
  ReadJobRecord(pOemPDev, features, true, ReadFeatureWords);
}

void GetShiftoptFromXML(POEMPDEV pOemPDev, DWORD /*limitType*/, SHIFT_OPTIM_PARAM* shiftOptim) {
  ReadJobRecord(pOemPDev, shiftOptim, true, ReadStandardShiftOptim);
}

void GetPhotocellFromXML(POEMPDEV pOemPDev, DWORD /*limitType*/, PHOTOCELL_PARAM* photocell) {
  ReadJobRecord(pOemPDev, photocell, true, ReadStandardPhotocell);
}

void GetDataTransmissionParamFromXML_new(POEMPDEV pOemPDev, PRN_INTERFACE* prnInterface) {
  ReadJobRecord(pOemPDev, prnInterface, true, ReadDataTransmission);
}

void GetMaterialMulticolFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode) {
  ReadJobRecord(pOemPDev, devmode, false, ReadMaterial);
}

void GetPrintParameterFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode) {
  ReadJobRecord(pOemPDev, devmode, false, ReadPrintParameter);
}

void GetLayoutSizeFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode) {
  ReadJobRecord(pOemPDev, devmode, false, ReadLayout);
}

void GetColorPrintFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode) {
  ReadJobRecord(pOemPDev, devmode, false, ReadColorPrint);
}

void GetPrintjobFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode) {
  ReadJobRecord(pOemPDev, devmode, false, ReadPrintjob);
}

void GetPrintQualitySettingsFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode) {
  ReadJobRecord(pOemPDev, devmode, false, ReadPrintQuality);
}

void GetFontSettingsFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode) {
  ReadJobRecord(pOemPDev, devmode, false, ReadFontSettings);
}

BOOL GetFixedPrinterSettingsFromXML(POEMPDEV pOemPDev, XJ_DEVMODE* devmode) {
  return ReadJobRecord(pOemPDev, devmode, false, ReadFixedPrinterSettings);
}

}  // namespace uni
