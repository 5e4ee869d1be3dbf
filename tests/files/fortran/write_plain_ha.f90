! Writes a small Header Array file in the plain record layout (each record
! framed by its length as a 4-byte integer before and after it), as an
! unformatted sequential file of this compiler does, laid out by hand from
! the file format alone:
!
!   "ABCD"  a real array of type RL with sizes 3 x 2 (x 1 x 1 x 1 x 1 x 1):
!           header, second record, dimension record, box record, values
!   "MATX"  a real matrix of type 2R with 2 rows and 2 columns:
!           header, second record, one data record
!
! The value of element (i, j) is 10 i + j + 0.25 in the first array and
! 100 i + j in the matrix.  The file name is the first argument.
program write_plain_ha
  implicit none
  integer, parameter :: n1 = 3, n2 = 2
  character(len=512) :: fname
  character(len=70) :: lname
  real :: v(n1, n2), m(2, 2)
  integer :: i, j

  call get_command_argument(1, fname)
  if (len_trim(fname) == 0) stop 2
  do j = 1, n2
    do i = 1, n1
      v(i, j) = real(10 * i + j) + 0.25
    end do
  end do
  do j = 1, 2
    do i = 1, 2
      m(i, j) = real(100 * i + j)
    end do
  end do

  open (10, file=trim(fname), form='unformatted', access='sequential', status='replace')
  lname = 'a real array written by an independent program'
  write (10) 'ABCD'
  write (10) '    ', 'RL', 'FULL', lname, 7, n1, n2, 1, 1, 1, 1, 1
  write (10) '    ', 3, 7, n1, n2, 1, 1, 1, 1, 1
  write (10) '    ', 2, 1, n1, 1, n2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
  write (10) '    ', 1, v
  lname = 'a real matrix'
  write (10) 'MATX'
  write (10) '    ', '2R', 'FULL', lname, 2, 2, 2
  write (10) '    ', 1, 2, 2, 1, 2, 1, 2, m
  close (10)
end program write_plain_ha
