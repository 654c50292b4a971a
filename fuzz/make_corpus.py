#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/.

The seeds are committed; run this again after changing a seed list here or
the way a target decodes its input (the format is described at the top of each
fuzz_*.cpp). Existing seed files of the three targets are replaced.
"""
import decimal
import pathlib
import shutil
import struct
from fractions import Fraction

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"

DBL_MAX = Fraction((2**53 - 1) * 2**971)
DENORM_MIN = Fraction(1, 2**1074)
SMALLEST_NORMAL = Fraction(1, 2**1022)


def exact_decimal(value: Fraction) -> str:
    """The exact decimal expansion of a dyadic rational (always finite)."""
    decimal.getcontext().prec = 2000
    text = format(decimal.Decimal(value.numerator) / decimal.Decimal(value.denominator), "f")
    return text.rstrip("0").rstrip(".") if "." in text else text


def double_bytes(value: float) -> bytes:
    return struct.pack("<d", value)


def bits_bytes(bits: int) -> bytes:
    return struct.pack("<Q", bits)


def parse_number_seeds():
    halfway_above_max = DBL_MAX + Fraction(2**970)  # ties to even: overflows
    halfway_above_one = 1 + Fraction(1, 2**53)      # ties to even: 1
    seeds = {
        # What people type.
        "height": "175",
        "weight": "70",
        "comma": "82,5",
        "point": "82.5",
        "exponent-with-blanks": " 7e1 ",
        "metres": "1.75",
        "signed": "+70",
        "negative": "-70",
        "padded-zeros": "00070.500",
        "leading-separator": ",5",
        "trailing-separator": "5.",
        # A lone separator is zero; nothing at all is not a number.
        "lone-point": ".",
        "lone-comma": ",",
        "negative-lone-point": "-.",
        "lone-comma-exponent": ",e5",
        "negative-zero": "-0",
        "empty": "",
        "blanks": "   ",
        "lone-plus": "+",
        "lone-minus": "-",
        "exponent-only": "e5",
        # An exponent mark without digits is exponent zero.
        "bare-exponent": "1e",
        "bare-exponent-sign": "1e+",
        "bare-exponent-minus-blank": "2,5E- ",
        # Things that look like numbers elsewhere.
        "tab-after": "1\t",
        "tab-before": "\t1",
        "two-separators": "1.2.3",
        "both-separators": "1,2.3",
        "inner-blank": "1 2",
        "thousands": "1'000",
        "infinity": "inf",
        "not-a-number": "nan",
        "hex": "0x1p3",
        "non-ascii-digits": "\u0661\u0662",
        "nul-byte": "1\x00",
        "double-sign": "+-1",
        # Exponents far beyond any integer type.
        "huge-exponent": "1e99999999999999999999",
        "zero-huge-exponent": "0e99999999999",
        "huge-negative-exponent": "1e-99999999999",
        "shifted-one": "0.000000000000000000000000000000000001e36",
        "underflow": "1e-400",
        "negative-underflow": "-1e-400",
        "overflow": "1e400",
        "just-over": "1e309",
        # The ends of the range.
        "max": "1.7976931348623157e308",
        "max-rounded": "1.7976931348623158e308",
        "max-halfway": exact_decimal(halfway_above_max),
        "max-below-halfway": exact_decimal(halfway_above_max - Fraction(1, 10**20)),
        "denorm-min": "4.9406564584124654e-324",
        "below-half-denorm-min": "2.4703282292062327e-324",
        "above-half-denorm-min": "2.4703282292062328e-324",
        "half-denorm-min-exact": exact_decimal(DENORM_MIN / 2),
        "smallest-normal-below": "2.2250738585072011e-308",
        "smallest-normal": "2.2250738585072014e-308",
        "subnormal": "1e-310",
        # Halfway cases and the seam between the fast and the general path.
        "halfway-2p53": "9007199254740993",
        "halfway-2p53-up": "9007199254740995",
        "twenty-digits": "123456789012345678901",
        "exact-power": "1e22",
        "inexact-power": "1e23",
        "tiny-fast": "3e-22",
        "halfway-one": exact_decimal(halfway_above_one),
        # Only a digit past the 800th decides this one: it must round up.
        "sticky-past-800": exact_decimal(halfway_above_one) + "0" * 800 + "1",
        "zeros-past-800": exact_decimal(halfway_above_one) + "0" * 900,
        "long-fraction": "0." + "142857" * 60,
        "long-integer": "9" * 400,
        "long-leading-zeros": "0." + "0" * 300 + "1",
    }
    return {name: text.encode("utf-8") for name, text in seeds.items()}


def format_bmi_seeds():
    text = {  # flag '2': decimal text, '.'; flag '3': decimal text, ','
        "bmi": "222.857142857142858",
        "bmi-comma": "322.857142857142858",
        "integer": "210000",
        "negative": "2-5",
        "fixed-smallest": "20.0001",
        "rounds-up-to-fixed": "20.000099999999999999995",
        "scientific-largest": "20.0000999999999994",
        "scientific-small": "30.00001234",
        "fixed-largest": "2999999999999999.4",
        "rounds-up-to-scientific": "2999999999999999.5",
        "scientific-1e15": "21e15",
        "tie-to-even-fixed": "2123456789012345.5",
        "tie-to-even-below-one": "20.1526031494140625",
        "tie-above-1e15": "21000000000000005",
        "tie-above-1e15-odd": "21000000000000015",
        "carry-to-next-power": "29.999999999999999",
        "huge": "31.5e300",
        "max": "21.7976931348623157e308",
        "denorm-min": "24.9406564584124654e-324",
        "smallest-normal": "22.2250738585072014e-308",
        "infinity": "2inf",
        "negative-infinity": "2-inf",
        "nan": "2nan",
    }
    seeds = {name: t.encode() for name, t in text.items()}
    raw = {  # flag '0': 8 bytes, '.'; flag '1': 8 bytes, ','
        "raw-zero": b"0" + double_bytes(0.0),
        "raw-negative-zero": b"0" + double_bytes(-0.0),
        "raw-one": b"0" + double_bytes(1.0),
        "raw-bmi-comma": b"1" + double_bytes(22.857142857142858),
        "raw-denorm-min": b"0" + bits_bytes(1),
        "raw-largest-subnormal": b"0" + bits_bytes(2**52 - 1),
        "raw-max": b"0" + bits_bytes(0x7FEFFFFFFFFFFFFF),
        "raw-negative-max": b"1" + bits_bytes(0xFFEFFFFFFFFFFFFF),
        "raw-nan": b"0" + bits_bytes(0x7FF8000000000001),
        "raw-infinity": b"0" + bits_bytes(0x7FF0000000000000),
    }
    seeds.update(raw)
    return seeds


def calculate_seeds():
    # Flag: bit 0 ',', bit 1 imperial, bit 2 female, bit 3 value level.
    text = {
        "metric-male": "070\n175",
        "metric-female": "470\n175",
        "imperial": "2150\n65",
        "imperial-female": "6200\n70",
        "comma": "182,5\n180,5",
        "exponent": "0 7e1 \n1.75e2",
        "metres": "070\n1.75",
        "negative-weight": "0-70\n175",
        "negative-height": "070\n-175",
        "empty-weight": "0\n175",
        "empty-both": "0\n",
        "no-newline": "070",
        "empty-height": "070\n",
        "bad-weight-bad-height": "0abc\nxyz",
        "tab-in-height": "070\n\t175",
        "wrong-separator": "082.5\n175",
        "zero-weight": "00\n175",
        "zero-height": "070\n0",
        "lone-separator-weight": "0.\n175",
        "weight-out-of-range": "01e400\n175",
        "height-out-of-range": "070\n1e400",
        "underflowing-weight": "01e-400\n175",
        "overflow": "01e300\n1e-10",
        "underflow": "01e-300\n1e20",
        "subnormal-bmi": "01e-310\n100",
        "max-bmi": "01.7976931348623157e308\n100",
        # BMIs on the thresholds themselves.
        "male-20.7": "020.7\n100",
        "male-26.3": "026.3\n100",
        "male-31.1": "031.1\n100",
        "female-19.1": "419.1\n100",
        "female-25.7": "425.7\n100",
        "female-32.3": "432.3\n100",
        "male-below-20.7": "020.699999999999999\n100",
        "female-above-25.7": "425.700000000000003\n100",
        "fixed-scientific-edge": "01e-8\n1",
        "large-fixed": "01e11\n1",
    }
    seeds = {name: t.encode() for name, t in text.items()}

    def values(flag, weight, height, probe=b""):
        return flag + probe + double_bytes(height) + double_bytes(weight)

    # Probe bytes: steps (byte % 129 - 64), then threshold index (byte % 6).
    seeds.update({
        "value-metric": values(b"8", 70.0, 175.0),
        "value-imperial-female": values(b">", 150.0, 65.0),
        "value-overflow": values(b"8", 1e300, 1e-10),
        "value-underflow": values(b"8", -1e-300, 1e20),
        "value-subnormal-height": values(b"8", 1.0, 5e-324),
        "value-max-weight": values(b"8", 1.7976931348623157e308, 1.0),
        "value-nan-weight": b"8" + double_bytes(1.0) + bits_bytes(0x7FF8000000000000),
        "probe-male-20.7": values(b"8", 20.7, 100.0, bytes([64, 0])),
        "probe-male-26.3-below": values(b"8", 26.3, 100.0, bytes([63, 1])),
        "probe-male-31.1-above": values(b"8", 31.1, 100.0, bytes([65, 2])),
        "probe-female-19.1": values(b"<", 19.1, 100.0, bytes([64, 3])),
        "probe-female-25.7-below": values(b"<", 25.7, 100.0, bytes([62, 4])),
        "probe-female-32.3-above": values(b"<", 32.3, 100.0, bytes([66, 5])),
    })
    return seeds


def write(target, seeds):
    directory = CORPUS / target
    if directory.exists():
        shutil.rmtree(directory)
    directory.mkdir(parents=True)
    for name, content in seeds.items():
        (directory / name).write_bytes(content)


def main():
    write("fuzz_parse_number", parse_number_seeds())
    write("fuzz_format_bmi", format_bmi_seeds())
    write("fuzz_calculate", calculate_seeds())


if __name__ == "__main__":
    main()
