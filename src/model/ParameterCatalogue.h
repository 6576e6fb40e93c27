#pragma once

namespace kx {

class ParameterTable;
struct CatalogueQuantities;

// Feeds the 196 built-in records, in table order, to the table's record builder. Ranges and
// defaults that depend on the drive come from the quantities; firmware-dependent variants of a
// record are chosen by the firmware index.
void addBuiltInParameters(ParameterTable& table, const CatalogueQuantities& quantities, int firmwareIndex);

} // namespace kx
