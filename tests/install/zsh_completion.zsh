# Types command lines into an interactive zsh with the completion functions
# loaded and prints what a double Tab lists for each, after a line "== LINE".
#   zsh -f zsh_completion.zsh COMPLETIONS_DIR DUMP LINE...
zmodload zsh/zpty
completions=$1 dump=$2
shift 2
zpty -b z zsh -f -i
zpty -w z "PS1='>'; fpath=($completions \$fpath); autoload -U compinit; compinit -u -d $dump"
# What is waited for is printed, never typed: the terminal echoes what is
# typed ahead while zsh is busy, and the echo must not count as the answer.
zpty -w z "zstyle ':completion:*' list-prompt ''; setopt nobeep; print REA''DY"
zpty -r z out '*READY*'
integer n=0
for line in "$@"; do
  (( n++ ))
  zpty -w -n z "$line"$'\t\t'
  zpty -w -n z $'\C-a\C-k'
  zpty -w z "print DO''NE$n"
  zpty -r z out "*DONE$n"$'\r'
  print -r -- "== $line"
  # The line is drawn again right after the list: put it on a line of its own.
  out=${out//$'\r'/}
  typed=${line% } nl=$'\n'
  print -r -- "${out//$typed/$nl$typed$nl}" | sed $'s/\e\\[[0-9;?]*[a-zA-Z]//g'
done
zpty -w z exit
