# bash completion for mojikit: the font, then /options (also written with -).

_mojikit() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  local options=(/N /V /R /R0 /L /LD /I /T /TM /TS /T1 /T2 /T3 /T4 /T5 /T6 /T7 /T8 /T9
    /E /H /F /F+ /GH /GV '/G?' /X /B /M /S /A /C /O)
  local IFS=$'\n' option name
  COMPREPLY=()
  compopt -o filenames 2>/dev/null
  # The number after a blank: the box sizes for /I, nothing to offer for the others.
  case ${prev^^} in
    [/-]I) COMPREPLY=($(compgen -W $'24\n32\n40\n48\n56\n64' -- "$cur")); return ;;
    [/-]S | [/-]A | [/-]C | [/-]GH | [/-]GV) return ;;
  esac
  # As mojikit reads it: a word whose directory part exists is a path.
  if [[ $cur == /?*/* && -d ${cur%/*} ]]; then
    :
  elif [[ $cur == [/-][Oo]* ]]; then  # /Ofile: the second font is glued to the option
    for name in $(compgen -f -- "${cur:2}"); do
      [ -d "$name" ] && name+=/
      COMPREPLY+=("${cur:0:2}$name")
    done
    compopt +o filenames -o nospace 2>/dev/null
    [[ $cur == /* ]] || return
  elif [[ $cur == [/-]* ]]; then
    for option in "${options[@]}"; do
      option=${cur:0:1}${option:1}
      [[ ${option^^} == "${cur^^}"* ]] && COMPREPLY+=("$option")
    done
    [[ $cur == /* ]] || return  # a word starting with / may be a path as well
  fi
  COMPREPLY+=($(compgen -f -- "$cur"))
  return 0
}
complete -F _mojikit mojikit
