# Shared by the end-to-end scripts and benches (sourced): DORVEX.CFG from named fields.
#
#   write_config FILE [FIELD=VALUE ...]
#
# The 18 lines in the file's order, CR LF ended; a field not named keeps the value below
# (the catalogue in C:\KAT, the archivers looked up on PATH, the usual codes).
write_config() {
  local file=$1 pair name
  shift
  local -A field=(
    [PATH_KATALOGA]='C:\KAT' [TMP_PATH]='' [IME_KATALOGA]=POPIS [ARJ_PATH]='' [ZIP_PATH]=''
    [UNZIP_PATH]='' [ARC_PATH]='' [LHA_PATH]='' [RAR_PATH]='' [MOD_ISPISA]=1 [LABEL]=3
    [LABELA]=3 [IME]=1 [ZAVI]=2 [KOPIRANJE_OPISA]=1 [PODDIREKTORIJI]=1 [ATRIBUTI]=2
    [SC_SAVER]=0
  )
  for pair in "$@"; do
    name=${pair%%=*}
    [[ -v field[$name] ]] || { echo "write_config: no field $name" >&2; return 1; }
    field[$name]=${pair#*=}
  done
  : >"$file"
  for name in PATH_KATALOGA TMP_PATH IME_KATALOGA ARJ_PATH ZIP_PATH UNZIP_PATH ARC_PATH \
    LHA_PATH RAR_PATH MOD_ISPISA LABEL LABELA IME ZAVI KOPIRANJE_OPISA PODDIREKTORIJI ATRIBUTI \
    SC_SAVER; do
    printf '%s\r\n' "${field[$name]}" >>"$file"
  done
}

# zeros N: N zero bytes on standard output (without /dev/zero, which some sandboxes keep
# from normal users).
zeros() {
  printf "%$1s" '' | tr ' ' '\0'
}
