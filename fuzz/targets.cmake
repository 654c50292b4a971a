# The libFuzzer targets of the numeric core, each fuzz/<target>.cpp with its
# seeds in fuzz/corpus/<target>/. Read by the clang fuzz build, by the seed
# tests of the ordinary build and by scripts/fuzz.sh.
set(BMI_FUZZ_TARGETS fuzz_parse_number fuzz_format_bmi fuzz_calculate)
